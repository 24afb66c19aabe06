// A store another process holds locked while a match ends: the results are retried on the
// server's timers, the screens show no prize that was not paid, and after the last try the
// seat's match is settled as cut, its stake returned, so its next room starts. Against a real
// server process with a real SQLite file, locked by this test as an operator's tool would.
#include <sqlite3.h>

#include "MatchTable.h"
#include "ServerFixture.h"

namespace servertest {
namespace {

class StoreFailure : public ServerFixture {
protected:
    void SetUp() override {
        // Clients here answer at once, far above a person's request rate.
        Boot({"Match.BotThinkMs=0", "Match.ServerPlayMs=0", "Match.BotFillSec=3600", "Match.Seed=6",
              "Match.GraceMs=0", "Match.TurnNextWaitMs=3000", "Limits.RequestsPerSecond=5000",
              "Limits.RequestBurst=10000"});
    }
    void TearDown() override { Unlock(); }
    Player User(const std::string& id) {
        Player p;
        TestClient::SignIn account;
        p.client = NewUser(id, "U" + id, &account);
        p.uid = account.user.iUid;
        return p;
    }
    template <class T>
    static std::optional<T> Until(Player& p, int waitMs = 30000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end) {
            auto m = p.client->Receive(200);
            if (!m) continue;
            if (const T* t = std::get_if<T>(&*m)) return *t;
        }
        return std::nullopt;
    }
    static std::int16_t Match(Player& p) {
        CS_ROOM_MATCH_REQ req;
        req.iBetIndex = 0;
        req.byMaxPlayer = 2;
        p.client->Send(req);
        const auto res = Until<SC_ROOM_MATCH_RES>(p, 5000);  // past what the last match left unread
        return res ? res->sErrorCode : -1;
    }
    // Holds the database's write lock until Unlock, as another process would.
    void Lock() {
        ASSERT_EQ(sqlite3_open((DataDir() / "dorvani.sqlite").c_str(), &m_lock), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Unlock() {
        if (!m_lock) return;
        sqlite3_exec(m_lock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_lock);
        m_lock = nullptr;
    }
    bool LogShows(const std::string& text, int waitMs = 30000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end) {
            if (server->Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Two seats at stake row 0 (100 coins; the winner's prize 190) play a few moves, then the
    // first leaves while the store is locked: the second wins at once.
    void EndTheMatchLocked(Player& a, Player& b) {
        ASSERT_EQ(Match(a), 0);
        ASSERT_EQ(Match(b), 0);
        {
            MatchTable table({&a, &b});
            ASSERT_TRUE(table.PlayUntil([&] { return table.counts.moves >= 2; }));
        }
        Lock();
        a.client->Send(CS_ROOM_EXIT_REQ{});
        const auto finish = Until<SC_GAME_PLAYER_FINISH>(b);
        ASSERT_TRUE(finish) << server->Log();
        EXPECT_EQ(finish->byRankOrder, 1);
        EXPECT_EQ(finish->iRewardGameMoney, 0) << "a prize the store did not take is not shown";
    }
    int HeldStakes() {
        sqlite3* db = nullptr;
        int n = -1;
        if (sqlite3_open((DataDir() / "dorvani.sqlite").c_str(), &db) == SQLITE_OK) {
            sqlite3_exec(
                db, "SELECT COUNT(*) FROM stakes_held",
                [](void* out, int, char** v, char**) {
                    *static_cast<int*>(out) = std::atoi(v[0]);
                    return 0;
                },
                &n, nullptr);
        }
        sqlite3_close(db);
        return n;
    }
    void ExpectAuditPasses() {
        std::string output;
        EXPECT_EQ(AuditCommand(DataDir(), output), 0) << output;
    }

    sqlite3* m_lock = nullptr;
};

TEST_F(StoreFailure, AResultStoredOnALaterTryIsPaidAndReported) {
    Player a = User("ra"), b = User("rb");
    EndTheMatchLocked(a, b);
    ASSERT_TRUE(LogShows("could not be stored; trying again")) << server->Log();
    Unlock();
    const auto money = Until<SC_USER_MONEY_INFO>(b);
    ASSERT_TRUE(money) << server->Log();
    EXPECT_EQ(money->iGameMoney, 5000 - 100 + 190);
    EXPECT_TRUE(LogShows("stored at try")) << server->Log();
    EXPECT_EQ(HeldStakes(), 0);
    ExpectAuditPasses();
}

TEST_F(StoreFailure, AResultNeverStoredSettlesTheMatchAsCutAndFreesTheNextRoom) {
    Player a = User("ca"), b = User("cb");
    EndTheMatchLocked(a, b);
    for (const auto uid : {a.uid, b.uid})
        ASSERT_TRUE(LogShows("result of account " + std::to_string(uid))) << server->Log();
    ASSERT_TRUE(LogShows("(place 1, prize 190) could not be stored after")) << server->Log();
    Unlock();
    const auto money = Until<SC_USER_MONEY_INFO>(b);
    ASSERT_TRUE(money) << server->Log();
    EXPECT_EQ(money->iGameMoney, 5000);  // the stake came back; no prize was paid
    EXPECT_TRUE(LogShows("stake of 100 coins returned to account " + std::to_string(b.uid)));
    EXPECT_TRUE(LogShows("stake of 100 coins returned to account " + std::to_string(a.uid)));
    EXPECT_EQ(HeldStakes(), 0);
    ExpectAuditPasses();
    // Nothing stays held, so the next room of both starts (a held stake broke it up with 51).
    ASSERT_EQ(Match(a), 0);
    ASSERT_EQ(Match(b), 0);
    const auto start = Until<SC_ROOM_GAME_START>(b, 10000);
    EXPECT_TRUE(start) << server->Log();
}

}  // namespace
}  // namespace servertest
