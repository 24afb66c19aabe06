#pragma once
// One online match decided by the server: the seats in player order on a four-area board, the
// turn with its waits, rolls, offers, moves and acknowledgements, time-outs and give-ups, results
// and the end. It has no socket and no clock: the owner passes the time in, calls Tick when
// NextDeadline comes, and delivers what TakeOutbox returns. Every request is checked against the
// sender's seat, the turn and its phase; a refused one is answered with its error and changes
// nothing.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardTopology.h"
#include "board/IDieRandom.h"
#include "board/MatchState.h"
#include "server/match/IMatchBank.h"
#include "server/match/MatchErrors.h"
#include "server/match/MatchOutbox.h"
#include "server/match/MatchSettings.h"

namespace server::match {

enum class GameMode : std::uint8_t { CLASSIC = 0, POPULAR = 1 };

// Why a seat left the match.
enum class GiveUpType : std::uint8_t { TimeOut = 1, Left = 2 };

struct MatchPlayer {
    std::int32_t uid = 0;
    bool bot = false;
    std::uint8_t color = 0;
    std::int16_t level = 1;  // shown in a bot's result
};

struct MatchConfig {
    std::int32_t roomNumber = 0;
    std::uint8_t gameType = 2;  // Online 2, Friend 3
    GameMode mode = GameMode::CLASSIC;
    std::vector<RANK_REWARD_INFO> rewards;
    std::int32_t stake = 0;  // coins each person staked, given back to a seat that never played
    MatchSettings settings;
};

class OnlineMatch {
public:
    // The players in player order (2 or 4). People start connected; the match waits for their
    // scenes to load (or for the load wait) before the first turn.
    OnlineMatch(MatchConfig config, std::vector<MatchPlayer> players, IDieRandom& random, IMatchBank& bank,
                std::int64_t nowMs);

    // Requests of the seat in player order `seat`; each returns 0 or the error it answered with.
    std::int16_t LoadFinished(int seat, std::int64_t nowMs);
    std::int16_t GaugeAction(int seat);
    std::int16_t Roll(int seat, std::uint8_t gauge, std::int64_t nowMs);
    std::int16_t SelectMarker(int seat, std::uint8_t serverToken, std::int64_t nowMs);
    std::int16_t TurnNext(int seat, std::uint8_t playerOrder, std::int32_t checkCode, std::int64_t nowMs);
    std::int16_t AutoRoll(int seat, std::uint8_t onOff);
    std::int16_t Chat(int seat, std::uint8_t chatType, std::int32_t targetUid, std::int16_t contents);
    // The player leaves for good: an unfinished seat gives up, a finished one just goes. A seat
    // that leaves before its scene loaded and before the first turn withdraws instead: its stake
    // is given back and it has no result (see Withdrawn).
    std::int16_t Leave(int seat, std::int64_t nowMs);
    bool Withdrawn(int seat) const { return ValidSeat(seat) && SeatAt(seat).withdrawn; }
    // Seats still in the match: neither given up nor withdrawn.
    int SeatsInPlay() const;
    // The prizes by place, for a match that lost a seat before its first turn.
    void SetRewards(std::vector<RANK_REWARD_INFO> rewards) { m_config.rewards = std::move(rewards); }

    // The connection dropped: the server plays the seat until its scene loads again.
    void Drop(int seat, std::int64_t nowMs);
    // The player signed in again and may ask for the state of the match.
    void Reconnect(int seat);
    // Everything a rejoining client needs to rebuild the board.
    SC_ROOM_PLAY_INFO PlayInfo(int seat) const;

    // Plays what is due at `nowMs`: time-outs, bots, dropped seats, late acknowledgements.
    void Tick(std::int64_t nowMs);
    std::optional<std::int64_t> NextDeadline() const;

    std::vector<SeatMessage> TakeOutbox();

    bool Over() const { return m_over; }
    int SeatCount() const { return static_cast<int>(m_seats.size()); }
    int SeatOfUid(std::int32_t uid) const;
    const MatchPlayer& Player(int seat) const { return m_seats[static_cast<std::size_t>(seat)].player; }
    bool GivenUp(int seat) const { return m_seats[static_cast<std::size_t>(seat)].givenUp; }
    int WaitPoints(int seat) const { return m_seats[static_cast<std::size_t>(seat)].waitPoints; }
    const MatchState& State() const { return m_state; }
    const BoardTopology& Board() const { return m_board; }
    int ZoneOf(int seat) const;
    // The seat whose turn it is, in player order; -1 before the first turn and after the end.
    int TurnOrder() const;
    std::int32_t CheckCode() const { return m_checkCode; }
    bool AwaitingTurnNext() const { return m_awaitingAcks; }
    std::int32_t RoomNumber() const { return m_config.roomNumber; }
    std::uint8_t GameType() const { return m_config.gameType; }

private:
    struct Seat {
        MatchPlayer player;
        int position = 0;
        bool connected = true;
        bool loaded = false;
        bool givenUp = false;
        bool autoRoll = false;
        bool resultPaid = false;
        bool acked = false;
        bool withdrawn = false;  // left before the match began for it; stake given back
        int waitPoints = 0;
    };
    enum class Pending { None, Load, Act, TimeOut, TurnNext };

    Seat& SeatAt(int seat) { return m_seats[static_cast<std::size_t>(seat)]; }
    const Seat& SeatAt(int seat) const { return m_seats[static_cast<std::size_t>(seat)]; }
    bool ValidSeat(int seat) const { return seat >= 0 && seat < SeatCount(); }
    bool PlayedByServer(const Seat& s) const { return s.player.bot || !s.connected || !s.loaded; }
    int OrderOfPosition(int position) const;

    std::int16_t Refuse(int seat, MatchError error, bool selectAnswer = false);
    std::int16_t TurnCheck(int seat, TurnPhase phase) const;

    void Start(std::int64_t nowMs);
    void BeginTurn(std::int64_t nowMs);
    // Sets the deadline of a new step of the turn seat: its timer, or the server's play.
    void Schedule(std::int64_t nowMs, std::uint8_t waitSec);
    // The turn seat's scene loaded again: the step is shown again with the time its timer has
    // left; the step's deadline is never moved later.
    void ResumeStep(int seat, std::int64_t nowMs);
    std::uint8_t StepSecondsLeft(std::int64_t nowMs) const;
    bool AllAcked() const;
    void Withdraw(int seat, std::int64_t nowMs);
    // A match left with fewer than two seats before its first turn: every stake back, no places.
    void Cut();
    void DoRoll(int die, std::uint8_t chanceEye, bool serverProc, std::int64_t nowMs);
    void DoMove(int token, bool serverProc, std::int64_t nowMs);
    void FinishTurn(std::int64_t nowMs);
    void ExpectAcks(std::int64_t nowMs);
    void Advance(std::int64_t nowMs);
    void ServerStep(std::int64_t nowMs);
    // A time-out of the turn seat: a wait point, then the server plays or the seat gives up.
    void TimeOut(std::int64_t nowMs);
    void GiveUp(int seat, GiveUpType type, std::int64_t nowMs);
    void EndMatch();
    void PayFinish(int seat, int rank);
    int ServerChoice() const;
    SC_GAME_SELECT_MARKER Offer(std::uint8_t waitSec) const;
    SC_GAME_TURN_DICE_READY DiceReady(std::uint8_t waitSec) const;

    MatchConfig m_config;
    BoardTopology m_board;
    MatchState m_state;
    std::vector<Seat> m_seats;
    IDieRandom& m_random;
    IMatchBank& m_bank;
    std::vector<SeatMessage> m_outbox;
    Pending m_pending = Pending::Load;
    std::int64_t m_deadline = 0;
    std::int64_t m_stepTimerEnd = 0;  // when the turn seat's timer for the current step runs out
    // The seat whose timer ran out in this turn: the server plays the rest of the turn for it.
    int m_absentOrder = -1;
    bool m_awaitingAcks = false;
    std::int32_t m_checkCode = 0;
    int m_lastTurnOrder = -1;  // the seat of the turn being acknowledged
    bool m_started = false;
    bool m_over = false;
};

}  // namespace server::match
