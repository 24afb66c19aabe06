#pragma once
// Test clients playing online matches against a real server: every seat loads, rolls when asked,
// chooses an offered token and acknowledges each turn, unless its policy says otherwise. One
// seat is the observer: a shadow MatchState stepped by board/'s rules checks each roll, offer and
// move the server sends it.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "TestClient.h"
#include "board/BoardRules.h"
#include "board/BoardTopology.h"
#include "board/MatchRules.h"
#include "server/match/ServerNumbering.h"

namespace servertest {

struct Player {
    std::unique_ptr<TestClient> client;
    std::int32_t uid = 0;
    int order = -1;  // player order in the match
    // The gauge of each roll: 1 normal, 101..106 a bought face; nothing lets the time run out.
    std::function<std::optional<std::uint8_t>()> gauge = [] { return std::optional<std::uint8_t>(1); };
    // Which of the enabled tokens it chooses (an index into them); the first by default.
    std::function<std::size_t(std::size_t enabled)> pick = [](std::size_t) { return std::size_t{0}; };
    bool loads = true;    // answers the match start with its load
    bool chooses = true;  // answers its offers; false lets the choice's time run out
    // Sees each message first; true when it answered it itself.
    std::function<bool(Player&, const S2CMessage&)> onMessage;
    bool over = false;
    std::vector<S2CMessage> log;

    // Copies the logged messages of type T in order of arrival, so the result stays usable while
    // the log grows.
    template <class T>
    std::vector<T> All() const {
        std::vector<T> out;
        for (const auto& m : log)
            if (const T* t = std::get_if<T>(&m)) out.push_back(*t);
        return out;
    }
};

// Filled from the observer's messages alone, so an event is counted once however many seats
// receive it.
struct TableCounts {
    int rolls = 0;
    int serverRolls = 0;
    int moves = 0;
    int captures = 0;
    int blockedOffers = 0;
    int giveUps = 0;
    int finishes = 0;
    int boughtFaces = 0;
};

class MatchTable {
public:
    // The players are held by pointer and must outlive the table. The first one becomes the
    // observer.
    explicit MatchTable(std::vector<Player*> players) : m_players(std::move(players)) {}

    TableCounts counts;
    bool checkShadow = true;

    // Reads and answers until `done` holds or the wait passes; false on time-out.
    bool PlayUntil(const std::function<bool()>& done, int waitMs = 60000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Rebuilt on each pass because seats can lose their sockets. Both lists grow together,
            // so fds[i] always belongs to who[i].
            std::vector<pollfd> fds;
            std::vector<Player*> who;
            for (Player* p : m_players)
                if (p->client && p->client->Fd() >= 0) {
                    fds.push_back({p->client->Fd(), POLLIN, 0});
                    who.push_back(p);
                }
            if (fds.empty()) return false;
            // The 50 ms cap brings the loop back to test done and the deadline even when no seat
            // receives anything.
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                auto m = who[i]->client->Receive(3000);
                if (!m) {
                    ADD_FAILURE() << "a seat's connection ended after " << who[i]->log.size()
                                  << " messages, raw " << who[i]->client->lastRaw.size() << " status "
                                  << who[i]->client->lastStatus << " id " << who[i]->client->lastId;
                    // Without this the closed socket would keep reporting as ready, and the same
                    // failure would be added on each pass.
                    who[i]->client->Drop();
                    continue;
                }
                Handle(*who[i], *m);
            }
        }
        return true;
    }
    // A seat also counts as finished when it gave up or lost its connection, so true does not by
    // itself mean that a game over arrived.
    bool PlayToEnd(int waitMs = 60000) {
        return PlayUntil(
            [&] {
                return std::all_of(m_players.begin(), m_players.end(),
                                   [](Player* p) { return p->over || !p->client || p->client->Fd() < 0; });
            },
            waitMs);
    }

private:
    void Handle(Player& p, const S2CMessage& m) {
        p.log.push_back(m);
        if (&p == m_players.front()) Observe(m);
        if (p.onMessage && p.onMessage(p, m)) return;
        TestClient& c = *p.client;
        if (const auto* info = std::get_if<SC_ROOM_INFO_SND>(&m)) {
            for (const auto& pi : info->lstPlayerInfos)
                if (pi.iUid == p.uid) p.order = pi.byPlayerOrder;
        } else if (std::holds_alternative<SC_ROOM_GAME_START>(m)) {
            if (p.loads) c.Send(CS_GAME_LOAD_FIN{});
        } else if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m)) {
            if (ready->byPlayerOrder != p.order) return;
            if (const auto g = p.gauge()) {
                CS_GAME_DICE_ROLL roll;
                roll.byDiceGague = *g;
                c.Send(roll);
            }
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m)) {
            if (offer->byPlayerOrder != p.order || !p.chooses) return;
            std::vector<std::uint8_t> enabled;
            for (const auto& mi : offer->lstMarkers)
                if (mi.enableSelect) enabled.push_back(mi.byMarkerIndex);
            if (enabled.empty()) return;
            CS_GAME_SELECT_MARKER pick;
            pick.byMarkerIndex = enabled[std::min(p.pick(enabled.size()), enabled.size() - 1)];
            c.Send(pick);
        } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&m)) {
            CS_GAME_TURN_NEXT next;
            next.byPlayerOrder = fin->byPlayerOrder;
            next.iCheckCode = fin->iCheckCode;
            c.Send(next);
        } else if (std::holds_alternative<SC_GAME_OVER>(m)) {
            p.over = true;
        } else if (const auto* gu = std::get_if<SC_GAME_PLAYER_GIVEUP>(&m)) {
            if (gu->byPlayerOrder == p.order) p.over = true;  // nothing more comes to a seat that gave up
        }
    }

    // Turns a player order into a board seat counted from 0, so zone index 3 gives seat 2. Returns
    // -1 when no zone has that order.
    int PositionOfOrder(int order) const {
        for (const auto& z : m_zones)
            if (z.byPlayerOrder == order) return z.byZoneIndex - 1;
        return -1;
    }

    void Observe(const S2CMessage& m) {
        if (const auto* start = std::get_if<SC_ROOM_GAME_START>(&m)) {
            m_zones = start->zoneInfoList;
            std::vector<bool> played(4, false);
            // Zones count from 1 and seats from 0. Seats that no zone names stay false and take no
            // part in the shadow match.
            for (const auto& z : m_zones) played[static_cast<std::size_t>(z.byZoneIndex - 1)] = true;
            m_shadow.emplace(MatchRules::NewMatch(m_board, played));
            MatchRules::StartMatch(*m_shadow);
            return;
        }
        if (!m_shadow) return;
        MatchState& sh = *m_shadow;
        if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&m)) {
            // The shadow passes the turn on only here, and only from TurnEnd. Advancing on every
            // dice request would skip the seat that opens the match.
            if (sh.phase == TurnPhase::TurnEnd) MatchRules::AdvanceTurn(sh);
            if (checkShadow) {
                // A failed assertion leaves only Observe, so Handle still answers the message. It
                // also guards the dereference below.
                ASSERT_TRUE(sh.turnSeat);
                EXPECT_EQ(PositionOfOrder(ready->byPlayerOrder), *sh.turnSeat);
            }
        } else if (const auto* dice = std::get_if<SC_GAME_DICE_RESULT>(&m)) {
            ++counts.rolls;
            if (dice->isServerProc) ++counts.serverRolls;
            if (dice->byChanceEye) ++counts.boughtFaces;
            if (checkShadow) {
                // This step must run before the offer is handled, which reads the die and the
                // choosable tokens from the shadow.
                EXPECT_TRUE(MatchRules::ApplyRoll(sh, dice->byDiceEye).accepted);
            }
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&m)) {
            std::vector<int> enabled;
            // The last digit of a marker index is the token counted from 1, so 23 means token 2
            // counted from 0.
            for (const auto& mi : offer->lstMarkers)
                if (mi.enableSelect) enabled.push_back(mi.byMarkerIndex % 10 - 1);
            if (checkShadow) {
                EXPECT_EQ(enabled, sh.choosable);
            }
            const int area = sh.TurnSeat() ? sh.TurnSeat()->area : 0;
            for (int t = 0; t < 4 && area > 0; ++t) {
                const int cell = sh.position.TokenCell(area, t);
                const int landing = m_board.LandingCell(cell, area, sh.die);
                // A token counts as blocked when the roll gives it a landing cell, it was not
                // offered, and the landing test refuses that cell. A negative landing means that
                // the roll takes it nowhere, which is not a block.
                if (landing >= 0 && std::find(enabled.begin(), enabled.end(), t) == enabled.end() &&
                    !BoardRules::TestLanding(sh.position, landing, area).canLand)
                    ++counts.blockedOffers;
            }
        } else if (const auto* move = std::get_if<SC_GAME_MARKER_MOVE>(&m)) {
            ++counts.moves;
            counts.captures += static_cast<int>(move->lstCatchMarkers.size());
            if (!checkShadow) return;
            const MoveEvents ev = MatchRules::ApplyMove(sh, move->byMarkerIndex % 10 - 1);
            EXPECT_TRUE(ev.accepted);
            // The shadow uses the board's own cell numbers, so both ends of the move are
            // translated before they are compared with the server's.
            EXPECT_EQ(server::match::ServerCell(m_board, ev.from), move->sMapPosStart);
            EXPECT_EQ(server::match::ServerCell(m_board, ev.to), move->sMapPosMove);
            ASSERT_EQ(ev.captured.size(), move->lstCatchMarkers.size());
        } else if (std::holds_alternative<SC_GAME_PLAYER_GIVEUP>(m)) {
            ++counts.giveUps;
            checkShadow = false;  // the shadow has no give-ups
        } else if (std::holds_alternative<SC_GAME_PLAYER_FINISH>(m)) {
            ++counts.finishes;
        }
    }

    std::vector<Player*> m_players;
    BoardTopology m_board{4};
    // Empty until the observer sees a game start; messages before that are not checked or counted.
    // Each new start replaces it.
    std::optional<MatchState> m_shadow;
    std::vector<INGAME_USER_ZONE_INFO> m_zones;
};

}  // namespace servertest
