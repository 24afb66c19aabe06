#pragma once
// Plays an OnlineMatch the way clients would: each person's seat rolls when asked, picks an
// offered token, acknowledges every turn; the clock jumps to each deadline. A shadow MatchState
// stepped by board/'s rules checks every roll, offer and move the server makes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "board/BoardRules.h"
#include "board/MatchRules.h"
#include "server/match/IMatchBank.h"
#include "server/match/OnlineMatch.h"
#include "server/match/ServerNumbering.h"

namespace testmatch {

using namespace server::match;

// The same seed repeats the same draws, so a failing match can be played again.
class SeededRandom : public IDieRandom {
public:
    explicit SeededRandom(unsigned seed) : m_gen(seed) {}
    // The upper bound is excluded, while the distribution includes its own, hence the minus one:
    // Range(1, 7) gives 1 to 6. `lo` must be below `hi`.
    int Range(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi - 1)(m_gen); }
    float Value() override { return std::uniform_real_distribution<float>(0.f, 1.f)(m_gen); }

private:
    std::mt19937 m_gen;
};

// Die values from a script (a die drawn with every token at home can only be scripted as 1 or
// 6), then seeded values.
class ScriptedRandom : public IDieRandom {
public:
    explicit ScriptedRandom(std::deque<int> dice, unsigned seed = 1)
        : m_dice(std::move(dice)), m_rest(seed) {}
    int Range(int lo, int hi) override {
        // An upper bound of 7 is taken as the sign of a die draw; other ranges go to the seeded
        // source and leave the script as it is.
        if (hi == 7 && !m_dice.empty()) return Pop();
        return m_rest.Range(lo, hi);
    }
    // Uses up one script entry for each call while any remain. A 6 becomes 1 and every other entry
    // becomes 0, so a scripted 3 would be spent here without giving a 3.
    float Value() override {
        if (m_dice.empty()) return m_rest.Value();
        return Pop() == 6 ? 1.f : 0.f;
    }

private:
    // The deque must not be empty; both callers test that first.
    int Pop() {
        const int d = m_dice.front();
        m_dice.pop_front();
        return d;
    }
    std::deque<int> m_dice;
    SeededRandom m_rest;
};

class MemoryBank : public IMatchBank {
public:
    std::map<std::int32_t, Balance> balances;
    std::vector<SeatResult> paid;
    std::vector<std::int32_t> returned;  // accounts given their stake back
    // Counts calls that may change money, refused ones included; looking up a balance does not
    // count.
    int transactions = 0;

    std::optional<Balance> BalanceOf(std::int32_t uid) override {
        auto it = balances.find(uid);
        if (it == balances.end()) return std::nullopt;
        return it->second;
    }
    bool TakeStakes(const std::vector<std::int32_t>& uids, std::int32_t stake, std::int32_t) override {
        ++transactions;
        for (std::int32_t u : uids)
            if (!balances.contains(u) || balances[u].coins < stake) return false;
        for (std::int32_t u : uids) balances[u].coins -= stake;
        return true;
    }
    bool SpendCrystals(std::int32_t uid, std::int32_t amount) override {
        ++transactions;
        auto it = balances.find(uid);
        if (it == balances.end() || it->second.crystals < amount) return false;
        it->second.crystals -= amount;
        return true;
    }
    std::optional<ResultTotals> PayResult(const SeatResult& r) override {
        ++transactions;
        paid.push_back(r);
        balances[r.uid].coins += r.prize;
        ResultTotals t;
        t.exp = r.exp;
        t.winCount = r.win ? 1 : 0;
        t.loseCount = r.win ? 0 : 1;
        t.balance = balances[r.uid];
        return t;
    }
    std::optional<Balance> ReturnStake(std::int32_t uid, std::int32_t stake, std::int32_t) override {
        ++transactions;
        returned.push_back(uid);
        balances[uid].coins += stake;
        return balances[uid];
    }
};

// Filled in by Observe, so only messages addressed to every seat are tallied.
struct Counts {
    int rolls = 0;
    int moves = 0;
    int captures = 0;
    int blockedOffers = 0;  // a token left out of an offer because a blockade stood on its landing
    int serverRolls = 0;
    int waitPointDecs = 0;
    int giveUps = 0;
    int finishes = 0;
    bool over = false;
};

class Harness {
public:
    // A seat's client; `roll` picks the gauge (1 normal), `pick` the token from the offer.
    struct Client {
        bool active = true;  // answers at all
        std::function<std::uint8_t()> roll = [] { return std::uint8_t{1}; };
        std::function<std::uint8_t(const SC_GAME_SELECT_MARKER&)> pick;
    };

    // Seats of the match are numbered by turn order and those of the shadow by board position, so
    // each order is mapped before the shadow is made. The match is held by reference and must
    // outlive the harness.
    Harness(OnlineMatch& match, std::int64_t now) : m_match(match), m_now(now), m_shadow(match.Board()) {
        std::vector<bool> played(4, false);
        for (int k = 0; k < match.SeatCount(); ++k)
            played[static_cast<std::size_t>(PositionOfOrder(k, match.SeatCount()))] = true;
        m_shadow = MatchRules::NewMatch(match.Board(), played);
        MatchRules::StartMatch(m_shadow);
        for (int k = 0; k < match.SeatCount(); ++k) clients.push_back({});
    }

    std::vector<Client> clients;  // by seat; ignored for bots
    std::vector<SeatMessage> log;
    Counts counts;
    // Guards the stepping of the shadow as well as the comparisons, so it cannot be switched back
    // on midway: the shadow would have missed rolls and moves.
    bool checkShadow = true;
    // Turns the clients still answer; at 0 the next turn waits until Resume.
    int answerTurns = 1 << 30;

    // The held message was logged and observed when it arrived, so it is only answered here. It is
    // copied before the reset because the reference passed to Answer would otherwise point into an
    // emptied optional.
    void Resume() {
        answerTurns = 1 << 30;
        if (m_held) {
            const SeatMessage held = *m_held;
            m_held.reset();
            Answer(held);
        }
        Pump();
    }
    std::int64_t Now() const { return m_now; }

    // An inactive client does not report, which leaves the match waiting for that seat until time
    // is moved on.
    void LoadAll() {
        for (int k = 0; k < m_match.SeatCount(); ++k)
            if (!m_match.Player(k).bot && clients[static_cast<std::size_t>(k)].active) {
                EXPECT_EQ(m_match.LoadFinished(k, m_now), 0);
            }
        Pump();
    }

    // Delivers everything queued and lets the clients answer, until quiet.
    void Pump() {
        // The bound turns an endless exchange of messages and answers into a test failure instead
        // of a hang.
        for (int guard = 0; guard < 100000; ++guard) {
            std::vector<SeatMessage> out = m_match.TakeOutbox();
            if (out.empty()) return;
            // The whole batch is checked before any client answers, so the shadow follows the
            // order of sending; what the answers cause is fetched in the next round.
            for (const SeatMessage& m : out) {
                log.push_back(m);
                Observe(m);
            }
            for (const SeatMessage& m : out) Answer(m);
        }
        ADD_FAILURE() << "the match never went quiet";
    }

    // Runs the clock from deadline to deadline until the match ends or `limit` steps pass.
    void Run(int limit = 200000) {
        Pump();
        for (int i = 0; i < limit && !m_match.Over(); ++i) {
            const auto next = m_match.NextDeadline();
            if (!next) break;
            // A deadline may already have passed, and the clock must not run backwards to meet it.
            m_now = std::max(m_now, *next);
            m_match.Tick(m_now);
            Pump();
        }
    }
    // One jump with a single tick, however many deadlines lie in between, whereas Run stops at
    // each.
    void Advance(std::int64_t ms) {
        m_now += ms;
        m_match.Tick(m_now);
        Pump();
    }

    const MatchState& Shadow() const { return m_shadow; }

private:
    // The inverse of PositionOfOrder, found by trying each seat; -1 for a position nobody plays.
    int OrderOfPosition(int pos) const {
        for (int k = 0; k < m_match.SeatCount(); ++k)
            if (PositionOfOrder(k, m_match.SeatCount()) == pos) return k;
        return -1;
    }

    void Observe(const SeatMessage& sm) {
        // A message to a single seat is still logged and answered, but neither tallied nor applied
        // to the shadow.
        if (sm.seat != EverySeat) return;
        const BoardTopology& board = m_match.Board();
        if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&sm.message)) {
            // The shadow moves to the next seat only when the server announces a turn. If its
            // phase is not TurnEnd, the same seat is expected to roll again.
            if (m_shadow.phase == TurnPhase::TurnEnd) MatchRules::AdvanceTurn(m_shadow);
            if (checkShadow) {
                ASSERT_TRUE(m_shadow.turnSeat);
                EXPECT_EQ(ready->byPlayerOrder, OrderOfPosition(*m_shadow.turnSeat));
            }
        } else if (const auto* dice = std::get_if<SC_GAME_DICE_RESULT>(&sm.message)) {
            ++counts.rolls;
            if (dice->isServerProc) ++counts.serverRolls;
            if (checkShadow) {
                EXPECT_TRUE(MatchRules::ApplyRoll(m_shadow, dice->byDiceEye).accepted);
            }
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&sm.message)) {
            std::vector<int> enabled;
            // The last digit of a marker index is the token number plus one: 23 gives 23 % 10 - 1
            // = 2.
            for (const MARKER_INFO& mi : offer->lstMarkers)
                if (mi.enableSelect) enabled.push_back(mi.byMarkerIndex % 10 - 1);
            if (checkShadow) {
                // Compared as lists, so the offer must name its tokens in the same order as the
                // rules do.
                EXPECT_EQ(enabled, m_shadow.choosable);
            }
            // A token left out although its landing is on the board stood before a blockade.
            const int area = m_shadow.TurnSeat() ? m_shadow.TurnSeat()->area : 0;
            for (int t = 0; t < 4 && area > 0; ++t) {
                const int cell = m_shadow.position.TokenCell(area, t);
                // Uses the die the shadow took from the last roll; a negative landing means the
                // token has no cell to go to and is not counted as blocked.
                const int landing = board.LandingCell(cell, area, m_shadow.die);
                if (landing >= 0 && std::find(enabled.begin(), enabled.end(), t) == enabled.end() &&
                    !BoardRules::TestLanding(m_shadow.position, landing, area).canLand)
                    ++counts.blockedOffers;
            }
        } else if (const auto* move = std::get_if<SC_GAME_MARKER_MOVE>(&sm.message)) {
            ++counts.moves;
            counts.captures += static_cast<int>(move->lstCatchMarkers.size());
            if (checkShadow) {
                // The shadow makes the same move by board/'s rules, and its cells are converted to
                // the server's numbering before they are compared.
                const MoveEvents ev = MatchRules::ApplyMove(m_shadow, move->byMarkerIndex % 10 - 1);
                EXPECT_TRUE(ev.accepted);
                EXPECT_EQ(ServerCell(board, ev.from), move->sMapPosStart);
                EXPECT_EQ(ServerCell(board, ev.to), move->sMapPosMove);
                // The loop below indexes both lists by the size of one, so unequal sizes must stop
                // here. The assertion only leaves Observe; the match plays on.
                ASSERT_EQ(ev.captured.size(), move->lstCatchMarkers.size());
                for (std::size_t i = 0; i < ev.captured.size(); ++i)
                    EXPECT_EQ(ServerToken(ev.captured[i].area, ev.captured[i].token),
                              move->lstCatchMarkers[i].byMarkerIndex);
            }
        } else if (std::holds_alternative<SC_GAME_WAIT_POINT_DEC>(sm.message)) {
            ++counts.waitPointDecs;
        } else if (const auto* gu = std::get_if<SC_GAME_PLAYER_GIVEUP>(&sm.message)) {
            ++counts.giveUps;
            checkShadow = false;  // the shadow has no give-ups
            (void)gu;
        } else if (std::holds_alternative<SC_GAME_PLAYER_FINISH>(sm.message)) {
            ++counts.finishes;
        } else if (std::holds_alternative<SC_GAME_OVER>(sm.message)) {
            counts.over = true;
        }
    }

    void Answer(const SeatMessage& sm) {
        auto human = [&](int seat) {
            return !m_match.Player(seat).bot && clients[static_cast<std::size_t>(seat)].active;
        };
        if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&sm.message)) {
            const int seat = ready->byPlayerOrder;
            // Leaving the turn unanswered lets a test act in the middle of a match. Turns of bots
            // and inactive clients use up the allowance too.
            if (answerTurns <= 0) {
                m_held = sm;
                return;
            }
            --answerTurns;
            if (human(seat)) m_match.Roll(seat, clients[static_cast<std::size_t>(seat)].roll(), m_now);
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&sm.message)) {
            const int seat = offer->byPlayerOrder;
            if (!human(seat)) return;
            const Client& c = clients[static_cast<std::size_t>(seat)];
            std::uint8_t token = 0;
            if (c.pick) {
                token = c.pick(*offer);
            } else {
                // Zero stands for "nothing chosen yet", so the first enabled marker is kept, and
                // zero is sent if none is enabled.
                for (const MARKER_INFO& mi : offer->lstMarkers)
                    if (mi.enableSelect && token == 0) token = mi.byMarkerIndex;
            }
            m_match.SelectMarker(seat, token, m_now);
        } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&sm.message)) {
            const bool everyone = sm.seat == EverySeat;
            // A finish sent to everyone is acknowledged by each active person still in the match,
            // one sent to a single seat by that seat alone. The check code goes back unchanged.
            for (int k = 0; k < m_match.SeatCount(); ++k)
                if (human(k) && !m_match.GivenUp(k) && (everyone || sm.seat == k))
                    m_match.TurnNext(k, fin->byPlayerOrder, fin->iCheckCode, m_now);
        }
    }

    OnlineMatch& m_match;
    std::int64_t m_now;
    MatchState m_shadow;
    // The turn announcement that Answer put aside, waiting for Resume.
    std::optional<SeatMessage> m_held;
};

// Uids run on from the first in seat order: People(3, 10) gives 10, 11 and 12. A bank that takes
// stakes needs balances under these uids.
inline std::vector<MatchPlayer> People(int n, int firstUid = 1) {
    std::vector<MatchPlayer> p;
    for (int k = 0; k < n; ++k) p.push_back({.uid = firstUid + k, .bot = false, .color = 0, .level = 1});
    return p;
}

// Each pair is a place and its coins, so {{1, 190}} pays 190 to first place and lists no other.
inline std::vector<RANK_REWARD_INFO> Rewards(std::vector<std::pair<int, int>> places) {
    std::vector<RANK_REWARD_INFO> out;
    for (auto [rank, coins] : places) {
        RANK_REWARD_INFO r;
        r.byRankOrder = static_cast<std::uint8_t>(rank);
        r.iRewardGameMoney = coins;
        out.push_back(r);
    }
    return out;
}

}  // namespace testmatch
