#pragma once
// A real server with fast match timings and a fixed seed, and the helpers of room tests.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "MatchTable.h"
#include "ServerFixture.h"

namespace servertest {

class Rooms : public ServerFixture {
protected:
    // Fast timings; a fixed seed so every run plays the same dice.
    void BootRooms(std::vector<std::string> extra = {}) {
        // Clients here answer at once, far above a person's request rate.
        std::vector<std::string> s = {"Match.BotThinkMs=0",
                                      "Match.ServerPlayMs=0",
                                      "Match.BotFillSec=3600",
                                      "Match.Seed=6",
                                      "Match.GraceMs=0",
                                      "Match.TurnNextWaitMs=3000",
                                      "Limits.RequestsPerSecond=5000",
                                      "Limits.RequestBurst=10000"};
        s.insert(s.end(), extra.begin(), extra.end());
        Boot(s);
    }
    Player User(const std::string& id) {
        Player p;
        TestClient::SignIn account;
        p.client = NewUser(id, "U" + id, &account);
        p.uid = account.user.iUid;
        return p;
    }
    static std::int16_t Match(Player& p, int bet, int seats, int mode = 0) {
        CS_ROOM_MATCH_REQ req;
        req.iBetIndex = bet;
        req.byMaxPlayer = static_cast<std::uint8_t>(seats);
        req.byGameMode = static_cast<std::uint8_t>(mode);
        p.client->Send(req);
        const auto res = p.client->Expect<SC_ROOM_MATCH_RES>();
        return res ? res->sErrorCode : -1;
    }
    // Reads until a T comes (what comes before is kept in the log); nothing on time-out.
    template <class T>
    static std::optional<T> Until(Player& p, int waitMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (std::chrono::steady_clock::now() < end) {
            auto m = p.client->Receive(200);
            if (!m) continue;
            p.log.push_back(*m);
            if (const auto* info = std::get_if<SC_ROOM_INFO_SND>(&*m))
                for (const auto& pi : info->lstPlayerInfos)
                    if (pi.iUid == p.uid) p.order = pi.byPlayerOrder;
            if (const T* t = std::get_if<T>(&*m)) return *t;
        }
        return std::nullopt;
    }
    // Every balance equals its money log, and every stake is held or settled once.
    void ExpectAuditPasses() {
        std::string output;
        EXPECT_EQ(AuditCommand(DataDir(), output), 0) << output;
    }
    SC_USER_MONEY_INFO MoneyAfterSignIn(const std::string& id) {
        TestClient::SignIn account;
        auto c = SignIn(id, &account);
        return account.money;
    }
};

}  // namespace servertest
