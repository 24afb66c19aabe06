// dorvani-bot processes against a real server: they find each other by matching, or get the
// server's bots, and play whole matches; their --events logs are well-formed and agree.
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "ServerFixture.h"

namespace servertest {
namespace {

#ifdef DORVANI_BOT_BIN
// A bot process and what it left behind. The code stays -1 until Finish has run, and also if the
// process did not exit normally.
struct BotRun {
    FILE* pipe = nullptr;
    std::string out;
    int code = -1;
};

class Bots : public ServerFixture {
protected:
    void SetUp() override {
        // A fill time of 3600 s keeps the server's own bots out, so a match can start only with
        // the processes a test launches. The request limits are raised because these clients run
        // at 500 frames a second.
        Boot({"Match.BotThinkMs=0", "Match.BotFillSec=3600", "Limits.RequestsPerSecond=5000",
              "Limits.RequestBurst=10000"});
    }
    // Returns without waiting for the process, so several bots can look for a match at the same
    // time. Each run needs one call to Finish.
    std::unique_ptr<BotRun> Start(const std::string& args) {
        auto run = std::make_unique<BotRun>();
        const std::string cmd = std::string(DORVANI_BOT_BIN) +
                                " --log-level off --fps 500 --timeout 120 --port " +
                                std::to_string(server->channelPort) + " --events " + args;
        run->pipe = ::popen(cmd.c_str(), "r");
        return run;
    }
    // The pipe is read to its end before pclose; closing it sooner would cut the log short and
    // could kill a bot that is still writing.
    static void Finish(BotRun& run) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, run.pipe)) > 0) run.out.append(buf, n);
        const int status = ::pclose(run.pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Every line is one of the runner's forms (checked by hand: std::regex warns under the
    // sanitizers); returns the ranking line.
    static std::string CheckLog(const std::string& log, int seats) {
        std::istringstream in(log);
        std::string l, ranking;
        int n = 0;
        auto starts = [&](const char* p) { return l.rfind(p, 0) == 0; };
        while (std::getline(in, l)) {
            if (n++ == 0) {
                // The first line has to be the match header with the expected number of seats; it
                // is checked apart from the others.
                EXPECT_TRUE(starts(("match seats=" + std::to_string(seats) + " areas=4 seat-areas=").c_str()))
                    << l;
                continue;
            }
            const bool known =
                starts("turn seat=") || starts("roll seat=") || starts("giveup seat=") ||
                (starts("move seat=") && l.find(" token=") != std::string::npos &&
                 l.find(" from=") != std::string::npos && l.find(" to=") != std::string::npos) ||
                starts("ranking ");
            EXPECT_TRUE(known) << l;
            if (starts("roll seat=")) {
                // If "die=" is missing, npos + 4 wraps around to 3, the text from there is no
                // number, and atoi gives 0, which the range check rejects.
                const int die = std::atoi(l.substr(l.find("die=") + 4).c_str());
                EXPECT_TRUE(die >= 1 && die <= 6) << l;
            }
            if (starts("ranking ")) ranking = l;
        }
        EXPECT_FALSE(ranking.empty());
        std::size_t places = 0;
        // The ranking line holds one "=" for each seat, so counting them shows that no seat is
        // missing.
        for (char c : ranking) places += c == '=';
        EXPECT_EQ(places, static_cast<std::size_t>(seats)) << ranking;
        return ranking;
    }
};

TEST_F(Bots, FourFindEachOtherAndAgreeOnTheRanking) {
    std::vector<std::unique_ptr<BotRun>> runs;
    // All four must be started before the first is waited for, since none gets a match until four
    // are searching.
    for (int k = 0; k < 4; ++k) runs.push_back(Start("--id four" + std::to_string(k) + " --seats 4"));
    std::set<std::string> rankings;
    for (auto& r : runs) {
        Finish(*r);
        EXPECT_EQ(r->code, 0);
        rankings.insert(CheckLog(r->out, 4));
    }
    // The set drops duplicates, so a size of 1 means that the four logs gave the same ranking
    // line.
    EXPECT_EQ(rankings.size(), 1u);
    EXPECT_NE(rankings.begin()->find(" 0="), std::string::npos);
}

TEST_F(Bots, TwoPlayATwoSeatMatch) {
    auto a = Start("--id two-a --seats 2");
    auto b = Start("--id two-b --seats 2");
    Finish(*a);
    Finish(*b);
    EXPECT_EQ(a->code, 0);
    EXPECT_EQ(b->code, 0);
    EXPECT_EQ(CheckLog(a->out, 2), CheckLog(b->out, 2));
}

TEST_F(Bots, OneAloneGetsTheServersBots) {
    // With a fill time of one second the remaining three seats are soon given to bots, so a single
    // process can finish a match for four.
    Restart({"Match.BotThinkMs=0", "Match.BotFillSec=1", "Limits.RequestsPerSecond=5000",
             "Limits.RequestBurst=10000"});
    auto a = Start("--id alone --seats 4");
    Finish(*a);
    EXPECT_EQ(a->code, 0);
    CheckLog(a->out, 4);
}
#endif

}  // namespace
}  // namespace servertest
