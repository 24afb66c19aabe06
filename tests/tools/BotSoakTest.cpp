// dorvani-bot's soak play against a real server: bots play for a time, give up, drop and come
// back, and what they write (the match records, the tallies, the stalls) is what scripts/soak
// checks, so a bot that miscounts or mis-records is caught here rather than as a false alarm.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "ServerFixture.h"

namespace servertest {
namespace {

#ifdef DORVANI_BOT_BIN
struct Record {
    std::string room;
    std::string players;
    std::vector<std::string> ranks;  // by player order, "?" unknown
    int seat = -1;
};

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SoakBot {
public:
    SoakBot(const std::filesystem::path& dir, const std::string& id, int port, const std::string& args)
        : m_records(dir / (id + ".records")), m_stats(dir / (id + ".stats")) {
        const std::string cmd = std::string(DORVANI_BOT_BIN) +
                                " --log-level off --fps 200 --timeout 60 --port " + std::to_string(port) +
                                " --id " + id + " --record-file " + m_records.string() + " --stats-file " +
                                m_stats.string() + " " + args + " 2>&1";
        m_pipe = ::popen(cmd.c_str(), "r");
    }
    ~SoakBot() {
        if (m_pipe) Wait();
    }
    SoakBot(const SoakBot&) = delete;
    SoakBot& operator=(const SoakBot&) = delete;

    int Wait() {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, m_pipe)) > 0) m_out.append(buf, n);
        const int status = ::pclose(m_pipe);
        m_pipe = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return m_out; }

    // A tally line's count: "matches 3" or "error 43 1".
    long Stat(const std::string& key) const {
        std::istringstream in(ReadFile(m_stats));
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(key + " ", 0) == 0) return std::atol(line.substr(key.size() + 1).c_str());
        return 0;
    }
    std::string Stats() const { return ReadFile(m_stats); }

    // Each line: room, wall-clock ms, account ids, ranks, own seat.
    std::vector<Record> Records() const {
        std::vector<Record> out;
        std::istringstream in(ReadFile(m_records));
        std::string line;
        while (std::getline(in, line)) {
            const auto f = Split(line, ' ');
            EXPECT_EQ(f.size(), 5u) << line;
            if (f.size() != 5) continue;
            Record r{f[0], f[2], Split(f[3], ','), std::atoi(f[4].c_str())};
            EXPECT_EQ(Split(r.players, ',').size(), r.ranks.size()) << line;
            EXPECT_TRUE(r.seat >= 0 && r.seat < static_cast<int>(r.ranks.size())) << line;
            out.push_back(r);
        }
        return out;
    }

private:
    std::filesystem::path m_records;
    std::filesystem::path m_stats;
    FILE* m_pipe = nullptr;
    std::string m_out;
};

// Two records of one match agree wherever both seats heard the place.
void ExpectAgree(const Record& a, const Record& b) {
    ASSERT_EQ(a.ranks.size(), b.ranks.size());
    for (std::size_t k = 0; k < a.ranks.size(); ++k) {
        if (a.ranks[k] != "?" && b.ranks[k] != "?") {
            EXPECT_EQ(a.ranks[k], b.ranks[k]) << a.room << " seat " << k;
        }
    }
}

// Every match both bots recorded, matched by room and accounts.
int ExpectPairsAgree(const SoakBot& a, const SoakBot& b) {
    std::map<std::string, Record> theirs;
    for (const Record& r : b.Records()) theirs[r.room + " " + r.players] = r;
    int shared = 0;
    for (const Record& r : a.Records()) {
        const auto it = theirs.find(r.room + " " + r.players);
        if (it == theirs.end()) continue;
        ++shared;
        EXPECT_NE(r.seat, it->second.seat);
        ExpectAgree(r, it->second);
    }
    return shared;
}

class SoakBots : public ServerFixture {
protected:
    void SetUp() override { Boot(Fast()); }
    static std::vector<std::string> Fast() {
        return {"Match.BotThinkMs=0", "Match.BotFillSec=3600", "Match.ServerPlayMs=20",
                "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"};
    }
    std::unique_ptr<SoakBot> Bot(const std::string& id, const std::string& args) {
        return std::make_unique<SoakBot>(dir.path, id, server->channelPort, args);
    }
};

TEST_F(SoakBots, PlayUntilTheTimeIsUpAndRecordEveryMatchAlike) {
    auto a = Bot("pair-a", "--duration 3 --seats 2 --think-ms 1 --chat-rate 0.5");
    auto b = Bot("pair-b", "--duration 3 --seats 2 --think-ms 1 --chat-rate 0.5");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(b->Wait(), 0) << b->Output();
    const auto records = a->Records();
    EXPECT_GE(records.size(), 1u);
    EXPECT_EQ(a->Stat("matches"), static_cast<long>(records.size()));
    EXPECT_EQ(ExpectPairsAgree(*a, *b), static_cast<int>(records.size()));
    for (const Record& r : records) {
        // Nobody left: one winner and one second place, all heard.
        std::vector<std::string> ranks = r.ranks;
        std::sort(ranks.begin(), ranks.end());
        EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2"})) << r.room;
    }
    EXPECT_GT(a->Stat("chats"), 0);
    EXPECT_GT(a->Stat("answers"), 0);
    EXPECT_EQ(a->Stat("stalled"), 0) << a->Stats();
    EXPECT_EQ(a->Stats().find("error "), std::string::npos) << a->Stats();
}

TEST_F(SoakBots, ADroppedBotSignsInAgainRejoinsAndAgreesOnTheRanking) {
    Restart({"Match.BotThinkMs=0", "Match.BotFillSec=3600", "Match.ServerPlayMs=200",
             "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"});
    // The dropped seat is played by the server meanwhile, slowly enough for the bot to come back.
    auto a = Bot("drop-a", "--duration 4 --seats 2 --think-ms 1 --drop-rate 1 --away-ms 300");
    auto b = Bot("drop-b", "--duration 4 --seats 2 --think-ms 1");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(b->Wait(), 0) << b->Output();
    EXPECT_GE(a->Stat("dropped"), 1) << a->Stats();
    EXPECT_GE(a->Stat("rejoined"), 1) << a->Stats();
    EXPECT_GT(a->Stat("signed-in"), 1) << a->Stats();
    // The rejoined seat finishes its match and records what it heard; the other seat agrees.
    EXPECT_GE(ExpectPairsAgree(*a, *b), 1);
    EXPECT_EQ(a->Stat("stalled") + b->Stat("stalled"), 0);
    EXPECT_EQ(a->Stats().find("error "), std::string::npos) << a->Stats();
}

// After a rejoin the --events log names every token's cell, and the moves that follow start
// from the cells it named: the log replays from the rejoin on.
TEST_F(SoakBots, ARejoinedBotsEventsNameTheBoardAndTheMovesAfterItStartThere) {
    Restart({"Match.BotThinkMs=0", "Match.BotFillSec=3600", "Match.ServerPlayMs=200",
             "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"});
    auto a = Bot("ev-a", "--events --duration 4 --seats 2 --think-ms 1 --drop-rate 1 --away-ms 300");
    auto b = Bot("ev-b", "--duration 4 --seats 2 --think-ms 1");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(b->Wait(), 0) << b->Output();
    ASSERT_GE(a->Stat("rejoined"), 1) << a->Stats();
    std::istringstream in(a->Output());
    std::string line;
    std::map<std::string, std::string> cell;  // "seat token" -> cell
    int rejoins = 0, atLines = 0, checkedMoves = 0;
    bool replaying = false;
    auto field = [&](const std::string& key) {
        const auto at = line.find(key + "=");
        if (at == std::string::npos) return std::string();
        const auto from = at + key.size() + 1;
        return line.substr(from, line.find(' ', from) - from);
    };
    while (std::getline(in, line)) {
        if (line.rfind("rejoin seat=", 0) == 0) {
            ++rejoins;
            cell.clear();
            replaying = true;
        } else if (line.rfind("at seat=", 0) == 0) {
            ++atLines;
            EXPECT_TRUE(replaying) << line;
            cell[field("seat") + " " + field("token")] = field("cell");
        } else if (line.rfind("match ", 0) == 0 || line.rfind("ranking", 0) == 0) {
            replaying = false;
        } else if (replaying && line.rfind("move seat=", 0) == 0) {
            const std::string seat = field("seat");
            const std::string key = seat + " " + field("token");
            ASSERT_TRUE(cell.contains(key)) << line;
            EXPECT_EQ(cell[key], field("from")) << line;
            cell[key] = field("to");
            ++checkedMoves;
            for (auto at = line.find(" capture="); at != std::string::npos;
                 at = line.find(" capture=", at + 1)) {
                const std::string c = line.substr(at + 9, line.find(' ', at + 9) - at - 9);
                const std::string s = c.substr(0, c.find(':')), t = c.substr(c.find(':') + 1);
                cell[s + " " + t] = std::to_string(std::stoi(s) + 1) + ":0";
            }
        }
    }
    EXPECT_GE(rejoins, 1);
    EXPECT_EQ(atLines, rejoins * 2 * 4) << "one line per token of both seats";
    EXPECT_GT(checkedMoves, 0);
}

TEST_F(SoakBots, ABotThatGivesUpMatchesAgainAndTheOtherSeatWins) {
    auto a = Bot("leave-a", "--duration 3 --seats 2 --think-ms 1 --leave-rate 1");
    auto b = Bot("leave-b", "--duration 3 --seats 2 --think-ms 1");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(b->Wait(), 0) << b->Output();
    const long gaveUp = a->Stat("gave-up");
    EXPECT_GE(gaveUp, 1) << a->Stats();
    EXPECT_GE(a->Stat("matches") + gaveUp, 2) << "it matched again after giving up";
    // Each match it left ends for the other seat with its place and none for the leaver.
    int left = 0;
    for (const Record& r : b->Records()) {
        const int other = 1 - r.seat;
        if (r.ranks[static_cast<std::size_t>(other)] == "0") {
            ++left;
            EXPECT_EQ(r.ranks[static_cast<std::size_t>(r.seat)], "1") << r.room;
        }
    }
    EXPECT_EQ(left, gaveUp);
    EXPECT_EQ(a->Stats().find("error "), std::string::npos) << a->Stats();
}

TEST_F(SoakBots, AWaitingRoomWithoutNewsIsReportedAsStalledAndLeft) {
    auto a = Bot("alone", "--duration 2 --seats 4 --stall-sec 0.5");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_GE(a->Stat("stalled"), 1) << a->Stats();
    EXPECT_NE(a->Stats().find(" waiting "), std::string::npos) << a->Stats();
    EXPECT_EQ(a->Stat("matches"), 0);
}

TEST_F(SoakBots, AMatchWithoutNewsIsReportedAsStalled) {
    Restart({"Match.BotThinkMs=0", "Match.BotFillSec=3600", "Match.TurnWaitSec=255",
             "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"});
    // The slow one never rolls within the stall time, so neither seat hears anything.
    auto a = Bot("slow", "--duration 1 --seats 2 --think-ms 100000 --stall-sec 1");
    auto b = Bot("quick", "--duration 1 --seats 2 --think-ms 100000 --stall-sec 1");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(b->Wait(), 0) << b->Output();
    EXPECT_GE(a->Stat("stalled") + b->Stat("stalled"), 1);
    EXPECT_NE((a->Stats() + b->Stats()).find(" playing "), std::string::npos) << a->Stats() << b->Stats();
}

TEST_F(SoakBots, RefusalsAreTalliedByCode) {
    Restart({"Economy.StartCoins=50", "Limits.RequestsPerSecond=5000", "Limits.RequestBurst=10000"});
    // Too few coins for the stake: answered 43, and a bot that cannot pay has nothing left to do.
    auto a = Bot("poor", "--duration 5 --seats 2");
    EXPECT_EQ(a->Wait(), 0) << a->Output();
    EXPECT_EQ(a->Stat("error 43"), 1) << a->Stats();
    EXPECT_NE(a->Stats().find("refused 43 CS_ROOM_MATCH_REQ 1"), std::string::npos) << a->Stats();
}
#endif

}  // namespace
}  // namespace servertest
