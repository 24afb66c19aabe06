/*
 * Plays whole matches from a seed without a display and checks the result code and text log each
 * one leaves. Play() collects the log in a string, splits it into lines and parses the closing
 * ranking line, and ExpectConsistentLog() walks the lines before it, carrying the current turn
 * seat along. The tests then compare rankings across many seeds, two runs with one seed, and one
 * run with a recorded log. The ranking has to be the last line, since both helpers single it out
 * by position.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/HeadlessMatch.h"

namespace {

using IngameVariables::GameType;

// Whole matches run many thousand frames; under the sanitizers (ten times slower) fewer seeds
// cover the same paths.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SeedShare = 5;
#else
constexpr int SeedShare = 1;
#endif
// Under the sanitizers Seeds(20) is 4, while Seeds(5) would be 1 and is raised to 2, so a loop
// never shrinks to a single match.
int Seeds(int n) {
    return std::max(2, n / SeedShare);
}

struct Played {
    // Starts at a value that is neither the 0 of a finished match nor the 2 of a refused one.
    int result = -1;
    std::string log;
    std::vector<std::string> lines;
    std::map<int, int> ranking;  // listIndex -> rank
    HeadlessMatchStats stats;
};

Played Play(int seats, GameType type, std::uint64_t seed) {
    std::ostringstream out;
    HeadlessMatchOptions o;
    o.seats = seats;
    o.gameType = type;
    o.seed = seed;
    o.out = &out;
    Played p;
    p.result = HeadlessMatch::Play(o, &p.stats);
    p.log = out.str();
    std::istringstream in(p.log);
    // getline adds no empty line after a final newline, so back() is the last line the match
    // wrote.
    for (std::string line; std::getline(in, line);) p.lines.push_back(line);
    // rfind with position 0 is a prefix test. A refused match leaves no lines, hence the empty
    // check before back().
    if (!p.lines.empty() && p.lines.back().rfind("ranking ", 0) == 0) {
        std::istringstream r(p.lines.back().substr(8));
        // Items are split at spaces: "2=1" stores rank 1 for list index 2.
        for (std::string item; r >> item;) {
            const auto eq = item.find('=');
            p.ranking[std::stoi(item.substr(0, eq))] = std::stoi(item.substr(eq + 1));
        }
    }
    return p;
}

// Gives -1 when the field is absent. The first "name=" in the line wins, and stoi stops at the
// first character that is not a digit.
int Field(const std::string& line, const std::string& name) {
    const auto at = line.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 1));
}

// Every roll and move belongs to the seat whose turn it is, and finished seats brought all four
// tokens home.
void ExpectConsistentLog(const Played& p) {
    // No seat has the turn yet, so a roll or move logged before the first turn line fails the
    // comparison.
    int turn = -1;
    std::map<int, int> goals;
    // Leaves out the ranking line. Written as i + 1 < size because size() - 1 would wrap around on
    // an empty log.
    for (std::size_t i = 0; i + 1 < p.lines.size(); ++i) {
        const std::string& line = p.lines[i];
        if (line.rfind("turn ", 0) == 0) {
            turn = Field(line, "seat");
        } else if (line.rfind("roll ", 0) == 0) {
            ASSERT_EQ(Field(line, "seat"), turn) << "line " << i + 1 << ": " << line;
            const int die = Field(line, "die");
            ASSERT_TRUE(die >= 1 && die <= 6) << line;
        } else if (line.rfind("move ", 0) == 0) {
            ASSERT_EQ(Field(line, "seat"), turn) << "line " << i + 1 << ": " << line;
            // The line's seat was just shown to equal turn, so the goal is counted for the right
            // seat.
            if (line.find(" goal") != std::string::npos) ++goals[turn];
            const auto capture = line.find("capture=");
            if (capture != std::string::npos) {
                // The number after "capture=" is the captured token's seat, and a seat must not
                // capture its own token.
                ASSERT_NE(std::stoi(line.substr(capture + 8)), turn) << line;
            }
        } else {
            FAIL() << "unknown line " << i + 1 << ": " << line;
        }
    }
    // goals[seat] is 0 for a seat without goal lines, so a ranked seat that never logged a goal
    // fails. Rank 0 marks an unfinished seat and is not checked.
    for (auto [seat, rank] : p.ranking) {
        if (rank > 0) {
            EXPECT_EQ(goals[seat], 4) << "seat " << seat;
        }
    }
}

struct SeatsCase {
    int seats;
    int seeds;
};

class LocalMatches : public testing::TestWithParam<SeatsCase> {};

TEST_P(LocalMatches, EndWithOneUnrankedSeat) {
    const auto [seats, seeds] = GetParam();
    for (int seed = 1; seed <= Seeds(seeds); ++seed) {
        const Played p = Play(seats, GameType::Local, static_cast<std::uint64_t>(seed));
        ASSERT_EQ(p.result, 0) << "seed " << seed;
        ASSERT_EQ(static_cast<int>(p.ranking.size()), seats) << "seed " << seed << ": " << p.lines.back();
        std::vector<int> ranks;
        for (auto [seat, rank] : p.ranking) ranks.push_back(rank);
        std::sort(ranks.begin(), ranks.end());
        // Sorted ranks must read 0, 1, 2, 3 for four seats: one unfinished seat and no rank given
        // twice.
        for (int i = 0; i < seats; ++i) EXPECT_EQ(ranks[static_cast<std::size_t>(i)], i) << "seed " << seed;
        ExpectConsistentLog(p);
        if (seats == 2) {
            EXPECT_EQ(p.ranking.count(0), 1u);  // player, empty, player
            EXPECT_EQ(p.ranking.count(2), 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seats, LocalMatches,
                         testing::Values(SeatsCase{2, 20}, SeatsCase{3, 5}, SeatsCase{4, 20}, SeatsCase{5, 6},
                                         SeatsCase{6, 6}));

TEST(HeadlessMatch, AIMatchesEndWhenTheUserFinishesOrOneSeatIsLeft) {
    for (int seats : {2, 4}) {
        for (int seed = 1; seed <= Seeds(10); ++seed) {
            const Played p = Play(seats, GameType::AI, static_cast<std::uint64_t>(seed));
            ASSERT_EQ(p.result, 0);
            ASSERT_EQ(static_cast<int>(p.ranking.size()), seats);
            ExpectConsistentLog(p);
            const int userRank = p.ranking.at(0);
            int ranked = 0;
            // The comparison adds 1 for each ranked seat.
            for (auto [seat, rank] : p.ranking) ranked += rank > 0;
            if (userRank > 0) {
                // A user who finishes second leaves exactly two ranked seats, because play ends at
                // that moment.
                EXPECT_EQ(ranked, userRank) << "the match stops when the user finishes";
            } else {
                // Otherwise the user is the one seat left over, and all the others have finished.
                EXPECT_EQ(ranked, seats - 1);
            }
        }
    }
}

TEST(HeadlessMatch, ASeedRepeatsTheMatchExactly) {
    const Played a = Play(4, GameType::Local, 42);
    const Played b = Play(4, GameType::Local, 42);
    const Played c = Play(4, GameType::Local, 43);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.stats.frames, b.stats.frames);
    EXPECT_NE(a.log, c.log);
}

TEST(HeadlessMatch, MatchesTheRecordedLogOfOneSeed) {
    const Played p = Play(2, GameType::Local, 7);
    std::ifstream in(std::string(DORVANI_SOURCE_DIR) + "/tests/engine/golden/local_2seats_seed7.log");
    ASSERT_TRUE(in) << "missing golden log";
    std::vector<std::string> want;
    for (std::string line; std::getline(in, line);) want.push_back(line);
    // Sizes are asserted first so that the loop below cannot index past the end of p.lines.
    ASSERT_EQ(p.lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(p.lines[i], want[i]) << "line " << i + 1;
}

// A refusal is result 2, and it comes before anything is written to the log.
TEST(HeadlessMatch, RefusesMatchesItCannotPlay) {
    EXPECT_EQ(Play(7, GameType::Local, 1).result, 2);
    EXPECT_EQ(Play(1, GameType::Local, 1).result, 2);
    EXPECT_EQ(Play(3, GameType::AI, 1).result, 2);
    EXPECT_EQ(Play(4, GameType::Online, 1).result, 2);
    EXPECT_TRUE(Play(4, GameType::Online, 1).log.empty());
}

}  // namespace
