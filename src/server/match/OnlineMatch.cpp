#include "server/match/OnlineMatch.h"

#include <algorithm>

#include "board/BoardRules.h"
#include "board/ComputerChoice.h"
#include "board/MatchRules.h"
#include "server/match/MatchErrors.h"
#include "server/match/ServerNumbering.h"

namespace server::match {

namespace {

// The board keeps four areas even for two players; PlayedPositions marks the ones in use.
constexpr int BoardAreas = 4;
constexpr std::uint8_t GaugeTimeOut = 0;
constexpr std::uint8_t GaugeNormal = 1;
constexpr std::uint8_t GaugeFaceBase = 100;

// Messages have no aggregate form; each is filled field by field.
template <class T, class F>
T Make(F&& fill) {
    T r;
    fill(r);
    return r;
}

// Indexed by board position, not by player order. The constructor places its seats with the same
// PositionOfOrder call, so both views of the match agree.
std::vector<bool> PlayedPositions(int seatCount) {
    std::vector<bool> played(BoardAreas, false);
    for (int order = 0; order < seatCount; ++order)
        played[static_cast<std::size_t>(PositionOfOrder(order, seatCount))] = true;
    return played;
}

}  // namespace

// The initializers run in the order the members are declared, so m_board has to be declared before
// m_state, which is built from it. The bank is held by reference and must outlive the match.
OnlineMatch::OnlineMatch(MatchConfig config, std::vector<MatchPlayer> players, IDieRandom& random,
                         IMatchBank& bank, std::int64_t nowMs)
    : m_config(std::move(config)),
      m_board(BoardAreas),
      m_state(MatchRules::NewMatch(m_board, PlayedPositions(static_cast<int>(players.size())))),
      m_random(random),
      m_bank(bank) {
    const int n = static_cast<int>(players.size());
    for (int order = 0; order < n; ++order) {
        Seat s;
        s.player = players[static_cast<std::size_t>(order)];
        s.position = PositionOfOrder(order, n);
        s.waitPoints = m_config.settings.waitPoints;
        m_seats.push_back(s);
    }
    // The match starts once every connected person has loaded, or at this deadline without the
    // stragglers.
    m_pending = Pending::Load;
    m_deadline = nowMs + m_config.settings.loadWaitMs;
    // A match of bots alone has nobody to wait for.
    if (std::none_of(m_seats.begin(), m_seats.end(), [](const Seat& s) { return !s.player.bot; }))
        Start(nowMs);
}

int OnlineMatch::SeatOfUid(std::int32_t uid) const {
    for (int k = 0; k < SeatCount(); ++k)
        if (SeatAt(k).player.uid == uid) return k;
    return -1;
}

int OnlineMatch::ZoneOf(int seat) const {
    return ZoneOfPosition(SeatAt(seat).position);
}

int OnlineMatch::OrderOfPosition(int position) const {
    for (int k = 0; k < SeatCount(); ++k)
        if (SeatAt(k).position == position) return k;
    return -1;
}

// Gives -1 before the start, after the end and when no seat has the turn. Schedule, DiceReady and
// Offer index seats with the result unchecked, so they may be called only while a turn stands.
int OnlineMatch::TurnOrder() const {
    if (!m_started || m_over || !m_state.turnSeat) return -1;
    return OrderOfPosition(*m_state.turnSeat);
}

// The swap leaves the outbox empty, so each message is handed over once, in the order it was
// queued.
std::vector<SeatMessage> OnlineMatch::TakeOutbox() {
    std::vector<SeatMessage> out;
    out.swap(m_outbox);
    return out;
}

// Queues the refusal and returns the same code, so a handler can do both in one return. A token
// choice is refused with a message type of its own.
std::int16_t OnlineMatch::Refuse(int seat, MatchError error, bool selectAnswer) {
    if (selectAnswer)
        m_outbox.push_back({seat, Make<SC_GAME_SELECT_MARKER_ERR>(
                                      [&](SC_GAME_SELECT_MARKER_ERR& r) { r.eErrorCode = Code(error); })});
    else
        m_outbox.push_back(
            {seat, Make<SC_PACK_ERROR_CODE>([&](SC_PACK_ERROR_CODE& r) { r.sErrorCode = Code(error); })});
    return Code(error);
}

// The order of the tests decides which error the sender sees: a seat that acts out of turn gets
// NotYourTurn whatever the phase. The acknowledgement wait is tested before the turn because the
// board may still name the seat that has just finished.
std::int16_t OnlineMatch::TurnCheck(int seat, TurnPhase phase) const {
    if (!ValidSeat(seat) || SeatAt(seat).givenUp) return Code(MatchError::NotInMatch);
    if (m_over) return Code(MatchError::MatchOver);
    if (!m_started || m_awaitingAcks) return Code(MatchError::OutOfPhase);
    if (TurnOrder() != seat) return Code(MatchError::NotYourTurn);
    if (m_state.phase != phase) return Code(MatchError::OutOfPhase);
    return 0;
}

// --- requests -------------------------------------------------------------------------------

std::int16_t OnlineMatch::LoadFinished(int seat, std::int64_t nowMs) {
    if (!ValidSeat(seat) || SeatAt(seat).givenUp || SeatAt(seat).player.bot)
        return Refuse(seat, MatchError::NotInMatch);
    if (m_over) return Refuse(seat, MatchError::MatchOver);
    Seat& s = SeatAt(seat);
    if (s.loaded) return Refuse(seat, MatchError::OutOfPhase);
    s.loaded = true;
    s.connected = true;
    if (!m_started) {
        const bool all = std::all_of(m_seats.begin(), m_seats.end(),
                                     [](const Seat& x) { return x.player.bot || !x.connected || x.loaded; });
        if (all) Start(nowMs);
        return 0;
    }
    // A seat back from a drop picks the turn up where it stands.
    if (m_awaitingAcks) {
        m_outbox.push_back({seat, Make<SC_GAME_TURN_FINISH>([&](SC_GAME_TURN_FINISH& r) {
                                r.byPlayerOrder = static_cast<std::uint8_t>(m_lastTurnOrder);
                                r.iCheckCode = m_checkCode;
                            })});
        s.acked = false;
        return 0;
    }
    if (TurnOrder() == seat) ResumeStep(seat, nowMs);
    return 0;
}

std::int16_t OnlineMatch::GaugeAction(int seat) {
    if (!ValidSeat(seat) || SeatAt(seat).givenUp) return Refuse(seat, MatchError::NotInMatch);
    return 0;
}

std::int16_t OnlineMatch::Roll(int seat, std::uint8_t gauge, std::int64_t nowMs) {
    if (const std::int16_t e = TurnCheck(seat, TurnPhase::Roll))
        return Refuse(seat, static_cast<MatchError>(e));
    if (gauge == GaugeTimeOut) {
        TimeOut(nowMs);
        return 0;
    }
    if (gauge == GaugeNormal) {
        m_absentOrder = -1;
        const MatchSeat* ms = m_state.TurnSeat();
        const TurnRules::DieDraw draw =
            TurnRules::DrawDie(m_state.position.TokensInYard(ms->area), ms->diceWeight, m_random);
        if (draw.weightGrows) ++m_state.seats[static_cast<std::size_t>(*m_state.turnSeat)].diceWeight;
        DoRoll(draw.value, 0, false, nowMs);
        return 0;
    }
    if (gauge <= GaugeFaceBase || gauge > GaugeFaceBase + TurnRules::DiceMaxValue)
        return Refuse(seat, MatchError::BadValue);
    if (m_config.mode != GameMode::POPULAR) return Refuse(seat, MatchError::NoChance);
    if (!m_bank.SpendCrystals(SeatAt(seat).player.uid, m_config.settings.chancePriceGem))
        return Refuse(seat, MatchError::LowCrystals);
    if (const auto balance = m_bank.BalanceOf(SeatAt(seat).player.uid))
        m_outbox.push_back({seat, Make<SC_USER_MONEY_INFO>([&](SC_USER_MONEY_INFO& r) {
                                r.iGameMoney = balance->coins;
                                r.iCash = balance->crystals;
                            })});
    const int face = gauge - GaugeFaceBase;
    m_absentOrder = -1;
    DoRoll(face, static_cast<std::uint8_t>(face), false, nowMs);
    return 0;
}

std::int16_t OnlineMatch::SelectMarker(int seat, std::uint8_t serverToken, std::int64_t nowMs) {
    if (const std::int16_t e = TurnCheck(seat, TurnPhase::Move))
        return Refuse(seat, static_cast<MatchError>(e), true);
    if (serverToken == 0) {
        TimeOut(nowMs);
        return 0;
    }
    const auto ref = ParseServerToken(serverToken, m_board.AreaCount());
    if (!ref || ref->zone != ZoneOf(seat) ||
        std::find(m_state.choosable.begin(), m_state.choosable.end(), ref->token) == m_state.choosable.end())
        return Refuse(seat, MatchError::NotOffered, true);
    m_absentOrder = -1;
    DoMove(ref->token, false, nowMs);
    return 0;
}

std::int16_t OnlineMatch::TurnNext(int seat, std::uint8_t playerOrder, std::int32_t checkCode,
                                   std::int64_t nowMs) {
    if (!ValidSeat(seat) || SeatAt(seat).givenUp || SeatAt(seat).player.bot)
        return Refuse(seat, MatchError::NotInMatch);
    if (m_over) return Refuse(seat, MatchError::MatchOver);
    Seat& s = SeatAt(seat);
    if (!m_awaitingAcks || s.acked) return Refuse(seat, MatchError::OutOfPhase);
    if (playerOrder != m_lastTurnOrder) return Refuse(seat, MatchError::BadValue);
    if (checkCode != m_checkCode) return Refuse(seat, MatchError::WrongCheckCode);
    s.acked = true;
    if (AllAcked()) Advance(nowMs);
    return 0;
}

std::int16_t OnlineMatch::AutoRoll(int seat, std::uint8_t onOff) {
    SC_GAME_DICE_AUTO_ROLL answer;
    answer.byOnOff = onOff;
    // A refusal is answered with the same message type, marked by byError. When both the seat and
    // the value are wrong, the returned code is BadValue.
    if (!ValidSeat(seat) || SeatAt(seat).givenUp || SeatAt(seat).player.bot || onOff > 1) {
        answer.byError = 2;
        m_outbox.push_back({seat, answer});
        return Code(onOff > 1 ? MatchError::BadValue : MatchError::NotInMatch);
    }
    SeatAt(seat).autoRoll = onOff == 1;
    if (const auto balance = m_bank.BalanceOf(SeatAt(seat).player.uid)) {
        answer.iCash = balance->crystals;
        answer.iGameMoney = balance->coins;
    }
    m_outbox.push_back({seat, answer});
    return 0;
}

std::int16_t OnlineMatch::Chat(int seat, std::uint8_t chatType, std::int32_t targetUid,
                               std::int16_t contents) {
    if (!ValidSeat(seat) || SeatAt(seat).player.bot) return Refuse(seat, MatchError::NotInMatch);
    // Type 0 must name no target and type 1 must name someone seated in this match. Both go to
    // every seat. A seat that gave up may still chat, unlike with most other requests.
    const bool valid =
        contents >= 0 && ((chatType == 0 && targetUid == 0) || (chatType == 1 && SeatOfUid(targetUid) >= 0));
    if (!valid) return Refuse(seat, MatchError::BadValue);
    m_outbox.push_back({EverySeat, Make<SC_ROOM_CHAT>([&](SC_ROOM_CHAT& r) {
                            r.iSenderUid = SeatAt(seat).player.uid;
                            r.byChatType = chatType;
                            r.iTargetUid = targetUid;
                            r.sChatContents = contents;
                        })});
    return 0;
}

std::int16_t OnlineMatch::Leave(int seat, std::int64_t nowMs) {
    if (!ValidSeat(seat) || SeatAt(seat).givenUp) return Code(MatchError::NotInMatch);
    if (m_over) return 0;
    Seat& s = SeatAt(seat);
    // A leave that crossed the room's start: the match never began for this seat.
    if (!m_started && !s.loaded && !s.player.bot) {
        Withdraw(seat, nowMs);
        return 0;
    }
    s.connected = false;
    s.loaded = false;
    // A seat that already finished keeps its place; it only stops being waited for.
    if (m_state.seats[static_cast<std::size_t>(s.position)].Finished()) {
        if (m_awaitingAcks && AllAcked()) Advance(nowMs);
        return 0;
    }
    GiveUp(seat, GiveUpType::Left, nowMs);
    return 0;
}

int OnlineMatch::SeatsInPlay() const {
    return static_cast<int>(
        std::count_if(m_seats.begin(), m_seats.end(), [](const Seat& s) { return !s.givenUp; }));
}

void OnlineMatch::Withdraw(int seat, std::int64_t nowMs) {
    Seat& s = SeatAt(seat);
    s.withdrawn = true;
    s.givenUp = true;
    s.connected = false;
    s.resultPaid = true;
    m_state.seats[static_cast<std::size_t>(s.position)].area = 0;
    m_bank.ReturnStake(s.player.uid, m_config.stake, m_config.roomNumber);
    // The others' screens take a seat out only on a give-up.
    m_outbox.push_back({EverySeat, Make<SC_GAME_PLAYER_GIVEUP>([&](SC_GAME_PLAYER_GIVEUP& r) {
                            r.byPlayerOrder = static_cast<std::uint8_t>(seat);
                            r.byGiveUpType = static_cast<std::uint8_t>(GiveUpType::Left);
                        })});
    const bool people = std::any_of(m_seats.begin(), m_seats.end(),
                                    [](const Seat& x) { return !x.player.bot && !x.givenUp; });
    if (SeatsInPlay() < 2 || !people) {
        Cut();
        return;
    }
    const bool all = std::all_of(m_seats.begin(), m_seats.end(), [](const Seat& x) {
        return x.player.bot || !x.connected || x.loaded || x.givenUp;
    });
    if (all) Start(nowMs);
}

void OnlineMatch::Cut() {
    for (int k = 0; k < SeatCount(); ++k) {
        Seat& s = SeatAt(k);
        if (s.player.bot || s.resultPaid) continue;
        s.resultPaid = true;
        if (const auto balance = m_bank.ReturnStake(s.player.uid, m_config.stake, m_config.roomNumber))
            m_outbox.push_back({k, Make<SC_USER_MONEY_INFO>([&](SC_USER_MONEY_INFO& r) {
                                    r.iGameMoney = balance->coins;
                                    r.iCash = balance->crystals;
                                })});
    }
    m_over = true;
    m_pending = Pending::None;
    m_awaitingAcks = false;
    m_state.phase = TurnPhase::Over;
    m_outbox.push_back(
        {EverySeat, Make<SC_GAME_OVER>([&](SC_GAME_OVER& r) { r.iRoomNumber = m_config.roomNumber; })});
}

bool OnlineMatch::AllAcked() const {
    return std::all_of(m_seats.begin(), m_seats.end(), [](const Seat& x) {
        return x.acked || x.player.bot || x.givenUp || !x.connected || !x.loaded;
    });
}

void OnlineMatch::Drop(int seat, std::int64_t nowMs) {
    if (!ValidSeat(seat) || m_over) return;
    Seat& s = SeatAt(seat);
    s.connected = false;
    s.loaded = false;
    if (!m_started) {
        const bool all = std::all_of(m_seats.begin(), m_seats.end(),
                                     [](const Seat& x) { return x.player.bot || !x.connected || x.loaded; });
        if (all) Start(nowMs);
        return;
    }
    if (m_awaitingAcks) {
        if (AllAcked()) Advance(nowMs);
        return;
    }
    if (TurnOrder() == seat && !s.givenUp) {
        m_pending = Pending::Act;
        m_deadline = nowMs + m_config.settings.serverPlayMs;
    }
}

void OnlineMatch::Reconnect(int seat) {
    if (!ValidSeat(seat)) return;
    // Connected is not yet loaded: until LoadFinished arrives, the seat is left out of the
    // acknowledgement wait, though before the start it does hold the match back.
    SeatAt(seat).connected = true;
    SeatAt(seat).loaded = false;
}

SC_ROOM_PLAY_INFO OnlineMatch::PlayInfo(int seat) const {
    SC_ROOM_PLAY_INFO info;
    info.iRoomNumber = m_config.roomNumber;
    info.byGameType = m_config.gameType;
    // The field is unsigned, so -1 for no turn would turn into 255; 0 is sent instead.
    info.byCurTurnOrder = static_cast<std::uint8_t>(std::max(0, TurnOrder()));
    info.byAutoRoll = ValidSeat(seat) && SeatAt(seat).autoRoll ? 1 : 0;
    for (int k = 0; k < SeatCount(); ++k) {
        const Seat& s = SeatAt(k);
        const int zone = ZoneOf(k);
        const MatchSeat& ms = m_state.seats[static_cast<std::size_t>(s.position)];
        std::uint8_t state = 0;  // 0 playing, 1 finished, 2 given up
        if (ms.Finished()) state = 1;
        // Set last, so that giving up outweighs having finished.
        if (s.givenUp) state = 2;
        ROOM_PLAYER_INFO player;
        player.byPlayerOrder = static_cast<std::uint8_t>(k);
        player.byPlayerState = state;
        player.byTimeOverPoint = static_cast<std::uint8_t>(s.waitPoints);
        info.lstPlayerInfo.push_back(player);
        for (int t = 0; t < BoardPosition::TokensPerSeat; ++t) {
            ROOM_MARKER_INFO marker;
            marker.byPlayerOrder = static_cast<std::uint8_t>(k);
            marker.byMarkerIndex = ServerToken(zone, t);
            marker.sMapPos = ServerCell(m_board, m_state.position.TokenCell(zone, t));
            info.lstMarkerInfo.push_back(marker);
        }
        INGAME_USER_ZONE_INFO zoneInfo;
        zoneInfo.byPlayerOrder = static_cast<std::uint8_t>(k);
        zoneInfo.byZoneIndex = static_cast<std::uint8_t>(zone);
        info.zoneInfoList.push_back(zoneInfo);
    }
    return info;
}

// --- time -----------------------------------------------------------------------------------

std::optional<std::int64_t> OnlineMatch::NextDeadline() const {
    // m_deadline keeps its old value when no timer runs, so m_pending decides whether it counts.
    if (m_over || m_pending == Pending::None) return std::nullopt;
    return m_deadline;
}

// Steps set their deadlines from nowMs, so with delays above zero one call makes one timed step.
// With zero delays each step is due at once; the bound of 64 ends the call and the next Tick
// carries on.
void OnlineMatch::Tick(std::int64_t nowMs) {
    // One step per due deadline; a step may set the next one, already due for a bot seat.
    for (int guard = 0; guard < 64 && !m_over && m_pending != Pending::None && nowMs >= m_deadline; ++guard) {
        const Pending due = m_pending;
        // Cleared before the step runs, because the step sets the next timer itself; clearing
        // afterwards would wipe that out and stall the match.
        m_pending = Pending::None;
        switch (due) {
            case Pending::Load:
                Start(nowMs);
                break;
            case Pending::Act:
                ServerStep(nowMs);
                break;
            case Pending::TimeOut:
                TimeOut(nowMs);
                break;
            case Pending::TurnNext:
                Advance(nowMs);
                break;
            case Pending::None:
                break;
        }
    }
}

void OnlineMatch::Schedule(std::int64_t nowMs, std::uint8_t waitSec) {
    const Seat& s = SeatAt(TurnOrder());
    m_stepTimerEnd = nowMs + static_cast<std::int64_t>(waitSec) * 1000 + m_config.settings.graceMs;
    if (s.player.bot) {
        m_pending = Pending::Act;
        m_deadline = nowMs + m_config.settings.botThinkMs;
    } else if (PlayedByServer(s) || TurnOrder() == m_absentOrder) {
        // A seat whose timer already ran out in this turn is not charged again for its rest.
        m_pending = Pending::Act;
        m_deadline = nowMs + m_config.settings.serverPlayMs;
    } else {
        m_pending = Pending::TimeOut;
        m_deadline = m_stepTimerEnd;
    }
}

std::uint8_t OnlineMatch::StepSecondsLeft(std::int64_t nowMs) const {
    const std::int64_t ms = m_stepTimerEnd - m_config.settings.graceMs - nowMs;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>((ms + 999) / 1000, 0, 255));
}

void OnlineMatch::ResumeStep(int seat, std::int64_t nowMs) {
    const std::uint8_t left = StepSecondsLeft(nowMs);
    if (m_state.phase == TurnPhase::Roll)
        m_outbox.push_back({seat, DiceReady(left)});
    else if (m_state.phase == TurnPhase::Move)
        m_outbox.push_back({seat, Offer(left)});
    else
        return;
    if (seat == m_absentOrder) return;  // the server goes on playing the rest of this turn
    // The seat's own timer again, ending where it ended when the step began.
    m_pending = Pending::TimeOut;
    m_deadline = std::max(nowMs, m_stepTimerEnd);
}

// --- the turn -------------------------------------------------------------------------------

void OnlineMatch::Start(std::int64_t nowMs) {
    // The constructor, LoadFinished, Drop, GiveUp and Tick can all lead here, and the match may
    // start only once.
    if (m_started) return;
    // Must be set before BeginTurn: until then TurnOrder gives -1, and DiceReady would index the
    // seats with it.
    m_started = true;
    if (!MatchRules::StartMatch(m_state)) {
        EndMatch();
        return;
    }
    BeginTurn(nowMs);
}

SC_GAME_TURN_DICE_READY OnlineMatch::DiceReady(std::uint8_t waitSec) const {
    const int order = TurnOrder();
    SC_GAME_TURN_DICE_READY ready;
    ready.byPlayerOrder = static_cast<std::uint8_t>(order);
    ready.byWaitSec = waitSec;
    ready.byAutoRoll = static_cast<std::uint8_t>(SeatAt(order).autoRoll ? 1 : 0);
    ready.iChancePriceGem = m_config.mode == GameMode::POPULAR ? m_config.settings.chancePriceGem : -1;
    return ready;
}

SC_GAME_SELECT_MARKER OnlineMatch::Offer(std::uint8_t waitSec) const {
    const int order = TurnOrder();
    const int zone = ZoneOf(order);
    SC_GAME_SELECT_MARKER offer;
    offer.byPlayerOrder = static_cast<std::uint8_t>(order);
    offer.byWaitSec = waitSec;
    for (int t = 0; t < BoardPosition::TokensPerSeat; ++t) {
        const bool choosable =
            std::find(m_state.choosable.begin(), m_state.choosable.end(), t) != m_state.choosable.end();
        MARKER_INFO marker;
        marker.byMarkerIndex = ServerToken(zone, t);
        marker.sMapPos = ServerCell(m_board, m_state.position.TokenCell(zone, t));
        marker.enableSelect = static_cast<std::uint8_t>(choosable ? 1 : 0);
        offer.lstMarkers.push_back(marker);
    }
    return offer;
}

void OnlineMatch::BeginTurn(std::int64_t nowMs) {
    // An absence lasts to the end of the seat's turn; its next turn has its timer again.
    if (TurnOrder() != m_absentOrder) m_absentOrder = -1;
    m_outbox.push_back({EverySeat, DiceReady(m_config.settings.rollWaitSec)});
    Schedule(nowMs, m_config.settings.rollWaitSec);
}

void OnlineMatch::DoRoll(int die, std::uint8_t chanceEye, bool serverProc, std::int64_t nowMs) {
    const int order = TurnOrder();
    const RollEvents roll = MatchRules::ApplyRoll(m_state, die);
    if (!roll.accepted) return;
    m_outbox.push_back({EverySeat, Make<SC_GAME_DICE_RESULT>([&](SC_GAME_DICE_RESULT& r) {
                            r.byPlayerOrder = static_cast<std::uint8_t>(order);
                            r.byDiceEye = static_cast<std::uint8_t>(die);
                            r.isServerProc = static_cast<std::uint8_t>(serverProc ? 1 : 0);
                            r.byChanceEye = chanceEye;
                        })});
    if (m_state.phase == TurnPhase::Move) {
        m_outbox.push_back({EverySeat, Offer(m_config.settings.selectWaitSec)});
        Schedule(nowMs, m_config.settings.selectWaitSec);
    } else {
        FinishTurn(nowMs);
    }
}

void OnlineMatch::DoMove(int token, bool serverProc, std::int64_t nowMs) {
    const int order = TurnOrder();
    const int zone = ZoneOf(order);
    const MoveEvents move = MatchRules::ApplyMove(m_state, token);
    if (!move.accepted) return;
    SC_GAME_MARKER_MOVE msg;
    msg.byMarkerIndex = ServerToken(zone, token);
    msg.sMapPosStart = ServerCell(m_board, move.from);
    msg.sMapPosMove = ServerCell(m_board, move.to);
    msg.isServerProc = static_cast<std::uint8_t>(serverProc ? 1 : 0);
    for (const TokenRef& c : move.captured) {
        CATCH_MARKER_INFO caught;
        caught.byMarkerIndex = ServerToken(c.area, c.token);
        msg.lstCatchMarkers.push_back(caught);
    }
    m_outbox.push_back({EverySeat, msg});
    // The finisher is paid before EndMatch runs, so its finish message comes ahead of the one for
    // the seat left over and ahead of SC_GAME_OVER.
    if (move.finishedRank > 0) PayFinish(order, move.finishedRank);
    if (move.matchOver) {
        EndMatch();
        return;
    }
    FinishTurn(nowMs);
}

void OnlineMatch::FinishTurn(std::int64_t nowMs) {
    // Kept because TurnNext, a returning seat and GiveUp all need to know whose turn is being
    // acknowledged.
    m_lastTurnOrder = TurnOrder();
    // Any positive number; the client only echoes it.
    m_checkCode = m_random.Range(1, 1 << 30);
    m_outbox.push_back({EverySeat, Make<SC_GAME_TURN_FINISH>([&](SC_GAME_TURN_FINISH& r) {
                            r.byPlayerOrder = static_cast<std::uint8_t>(m_lastTurnOrder);
                            r.iCheckCode = m_checkCode;
                        })});
    ExpectAcks(nowMs);
}

void OnlineMatch::ExpectAcks(std::int64_t nowMs) {
    bool anyone = false;
    for (Seat& s : m_seats) {
        s.acked = false;
        if (!s.player.bot && !s.givenUp && s.connected && s.loaded) anyone = true;
    }
    // With nobody to wait for, the next turn begins inside this call. The chain ends at BeginTurn,
    // which only queues a message and sets a timer, so turns do not nest without limit.
    if (!anyone) {
        m_awaitingAcks = false;
        Advance(nowMs);
        return;
    }
    m_awaitingAcks = true;
    m_pending = Pending::TurnNext;
    m_deadline = nowMs + m_config.settings.turnNextWaitMs;
}

// Reached from the last acknowledgement, from the wait running out and from a seat dropping or
// giving up. The flags are cleared first, so requests of the new turn are not refused as out of
// phase.
void OnlineMatch::Advance(std::int64_t nowMs) {
    m_awaitingAcks = false;
    m_pending = Pending::None;
    if (m_over) return;
    if (!MatchRules::AdvanceTurn(m_state)) {
        EndMatch();
        return;
    }
    BeginTurn(nowMs);
}

int OnlineMatch::ServerChoice() const {
    const MatchSeat* ms = m_state.TurnSeat();
    // The suggestion is used only if the rules offer that token; otherwise the first offered one
    // is taken, and -1 means nothing was offered.
    const int t = ComputerChoice::ChooseToken(m_state.position, ms->area, m_state.die);
    if (std::find(m_state.choosable.begin(), m_state.choosable.end(), t) != m_state.choosable.end()) return t;
    return m_state.choosable.empty() ? -1 : m_state.choosable.front();
}

void OnlineMatch::ServerStep(std::int64_t nowMs) {
    if (m_state.phase == TurnPhase::Roll) {
        const MatchSeat* ms = m_state.TurnSeat();
        // The same weighted draw as a person's normal roll, so bots and seats the server plays for
        // have the same odds. As there, the weight is raised before DoRoll can pass the turn on.
        const TurnRules::DieDraw draw =
            TurnRules::DrawDie(m_state.position.TokensInYard(ms->area), ms->diceWeight, m_random);
        if (draw.weightGrows) ++m_state.seats[static_cast<std::size_t>(*m_state.turnSeat)].diceWeight;
        DoRoll(draw.value, 0, true, nowMs);
    } else if (m_state.phase == TurnPhase::Move) {
        DoMove(ServerChoice(), true, nowMs);
    }
}

void OnlineMatch::TimeOut(std::int64_t nowMs) {
    const int order = TurnOrder();
    if (order < 0) return;
    // The seat is away for this turn already: one absence, one point.
    if (order == m_absentOrder) {
        ServerStep(nowMs);
        return;
    }
    Seat& s = SeatAt(order);
    if (s.waitPoints > 0) --s.waitPoints;
    m_outbox.push_back({EverySeat, Make<SC_GAME_WAIT_POINT_DEC>([&](SC_GAME_WAIT_POINT_DEC& r) {
                            r.byPlayerOrder = static_cast<std::uint8_t>(order);
                            r.byRemainPoint = static_cast<std::uint8_t>(s.waitPoints);
                        })});
    if (s.waitPoints == 0) {
        GiveUp(order, GiveUpType::TimeOut, nowMs);
        return;
    }
    m_absentOrder = order;
    ServerStep(nowMs);
}

void OnlineMatch::GiveUp(int seat, GiveUpType type, std::int64_t nowMs) {
    Seat& s = SeatAt(seat);
    if (s.givenUp || m_over) return;
    const bool hadTurn = TurnOrder() == seat && !m_awaitingAcks;
    s.givenUp = true;
    m_outbox.push_back({EverySeat, Make<SC_GAME_PLAYER_GIVEUP>([&](SC_GAME_PLAYER_GIVEUP& r) {
                            r.byPlayerOrder = static_cast<std::uint8_t>(seat);
                            r.byGiveUpType = static_cast<std::uint8_t>(type);
                        })});
    // The seat leaves the turn order; its tokens stay where they stand.
    MatchSeat& ms = m_state.seats[static_cast<std::size_t>(s.position)];
    const bool finished = ms.Finished();
    if (!finished) {
        ms.area = 0;
        if (!s.player.bot && !s.resultPaid) {
            s.resultPaid = true;
            m_bank.PayResult(
                {.uid = s.player.uid, .rank = 0, .prize = 0, .exp = m_config.settings.giveUpExp});
        }
    }
    if (!m_started) {
        // The seat no longer holds the others' start back.
        const bool all = std::all_of(m_seats.begin(), m_seats.end(), [](const Seat& x) {
            return x.player.bot || !x.connected || x.loaded || x.givenUp;
        });
        if (all) Start(nowMs);
        return;
    }
    if (TurnRules::MatchOver(static_cast<int>(m_state.finishOrder.size()), m_state.SeatCount()) ||
        m_state.SeatCount() == 0) {
        EndMatch();
        return;
    }
    if (hadTurn) {
        m_state.phase = TurnPhase::TurnEnd;
        m_state.rollAgain = false;
        m_state.choosable.clear();
        Advance(nowMs);
    } else if (m_awaitingAcks && m_lastTurnOrder == seat) {
        m_state.rollAgain = false;
    }
    if (m_awaitingAcks && AllAcked()) Advance(nowMs);
}

void OnlineMatch::PayFinish(int seat, int rank) {
    Seat& s = SeatAt(seat);
    if (s.resultPaid) return;
    s.resultPaid = true;
    std::int32_t prize = 0;
    for (const RANK_REWARD_INFO& r : m_config.rewards)
        if (r.byRankOrder == rank) prize = r.iRewardGameMoney;
    const auto& exps = m_config.settings.expByPlace;
    const std::int32_t exp =
        rank >= 1 && rank <= static_cast<int>(exps.size()) ? exps[static_cast<std::size_t>(rank - 1)] : 0;
    SC_GAME_PLAYER_FINISH msg;
    msg.byPlayerOrder = static_cast<std::uint8_t>(seat);
    msg.byRankOrder = static_cast<std::uint8_t>(rank);
    msg.iRewardGameMoney = prize;
    msg.iRewardExp = exp;
    msg.sLevel = s.player.level;
    std::optional<Balance> balance;
    if (!s.player.bot) {
        if (const auto totals = m_bank.PayResult(
                {.uid = s.player.uid, .rank = rank, .prize = prize, .exp = exp, .win = rank == 1})) {
            msg.sLevel = totals->level;
            msg.iExp = totals->exp;
            msg.iExpMinThisLevel = totals->expMin;
            msg.iExpMaxThisLevel = totals->expMax;
            msg.iWinCount = totals->winCount;
            msg.iLoseCount = totals->loseCount;
            msg.iScore = totals->score;
            balance = totals->balance;
        } else {
            // Not paid (yet): the screens show no prize the account does not hold.
            msg.iRewardGameMoney = 0;
            msg.iRewardExp = 0;
        }
    }
    m_outbox.push_back({EverySeat, msg});
    // The prize is in the account now: the person's screen, and the lobby it returns to, show it.
    if (balance)
        m_outbox.push_back({seat, Make<SC_USER_MONEY_INFO>([&](SC_USER_MONEY_INFO& r) {
                                r.iGameMoney = balance->coins;
                                r.iCash = balance->crystals;
                            })});
}

void OnlineMatch::EndMatch() {
    if (m_over) return;
    // The seat left unfinished takes the next place.
    const int place = static_cast<int>(m_state.finishOrder.size()) + 1;
    for (int k = 0; k < SeatCount(); ++k) {
        const Seat& s = SeatAt(k);
        const MatchSeat& ms = m_state.seats[static_cast<std::size_t>(s.position)];
        // Seats that gave up, finished or were not in play are passed over, so only those still
        // playing are placed and paid here.
        if (!s.givenUp && !ms.Finished() && ms.Played()) {
            m_state.seats[static_cast<std::size_t>(s.position)].rank = place;
            m_state.finishOrder.push_back(s.position);
            PayFinish(k, place);
        }
    }
    // From here TurnOrder gives -1, Tick does nothing and turn requests from seats still in play
    // get MatchOver, while Chat and AutoRoll are still answered.
    m_over = true;
    m_pending = Pending::None;
    m_awaitingAcks = false;
    m_state.phase = TurnPhase::Over;
    m_outbox.push_back(
        {EverySeat, Make<SC_GAME_OVER>([&](SC_GAME_OVER& r) { r.iRoomNumber = m_config.roomNumber; })});
}

}  // namespace server::match
