/*
 * Drives a match through its phases, with everything that changes kept in the MatchState passed
 * in. NewMatch and StartMatch lead to Roll; ApplyRoll goes on to Move, or straight to TurnEnd when
 * nothing is played; ApplyMove ends in TurnEnd; AdvanceTurn returns to Roll or closes with Over.
 * TurnRules makes the decisions and BoardRules moves the tokens, while the functions here guard
 * the phase and record the outcome.
 */
#include "board/MatchRules.h"

#include <algorithm>

#include "board/BoardRules.h"

int MatchState::SeatCount() const {
    return static_cast<int>(
        std::count_if(seats.begin(), seats.end(), [](const MatchSeat& s) { return s.Played(); }));
}

const MatchSeat* MatchState::TurnSeat() const {
    if (!turnSeat || *turnSeat < 0 || *turnSeat >= static_cast<int>(seats.size())) return nullptr;
    return &seats[static_cast<std::size_t>(*turnSeat)];
}

namespace MatchRules {

namespace {

// Writable twin of MatchState::TurnSeat, for the steps that change the seat's rank or dice weight.
MatchSeat* TurnSeatOf(MatchState& state) {
    if (!state.turnSeat || *state.turnSeat < 0 || *state.turnSeat >= static_cast<int>(state.seats.size()))
        return nullptr;
    return &state.seats[static_cast<std::size_t>(*state.turnSeat)];
}

}  // namespace

MatchState NewMatch(const BoardTopology& board, const std::vector<bool>& played) {
    MatchState state(board);
    const std::size_t n = std::min(played.size(), static_cast<std::size_t>(board.AreaCount()));
    for (std::size_t k = 0; k < n; ++k) {
        MatchSeat seat;
        if (played[k]) {
            seat.area = static_cast<int>(k) + 1;
            state.position.AddSeat(seat.area);
        }
        // Empty positions are stored too, with area 0, so that an index into seats stays the
        // position. Played {true, false, true} gives areas 1, 0, 3 and a seat count of 2.
        state.seats.push_back(seat);
    }
    return state;
}

std::vector<TurnRules::SeatTurn> SeatTurns(const MatchState& state) {
    std::vector<TurnRules::SeatTurn> out;
    out.reserve(state.seats.size());
    for (const MatchSeat& s : state.seats) out.push_back({s.Played(), s.Finished()});
    return out;
}

bool StartMatch(MatchState& state) {
    // A lone seat counts as over at once, since 0 finished + 1 equals 1 seat, so a match needs two
    // played seats to start.
    state.turnSeat = TurnRules::NextTurnSeat(SeatTurns(state), std::nullopt,
                                             static_cast<int>(state.finishOrder.size()), state.SeatCount());
    state.sixesInTurn = 0;
    state.rollAgain = false;
    state.choosable.clear();
    state.phase = state.turnSeat ? TurnPhase::Roll : TurnPhase::Over;
    return state.turnSeat.has_value();
}

RollEvents RollDie(MatchState& state, IDieRandom& random, const TurnRules::DieWeighting& weighting) {
    MatchSeat* seat = TurnSeatOf(state);
    // Checked before drawing, so a refused roll takes nothing from the random source and leaves
    // the weight alone.
    if (!seat || state.phase != TurnPhase::Roll) return {};
    const TurnRules::DieDraw draw =
        TurnRules::DrawDie(state.position.TokensInYard(seat->area), seat->diceWeight, random, weighting);
    if (draw.weightGrows) ++seat->diceWeight;
    return ApplyRoll(state, draw.value);
}

RollEvents ApplyRoll(MatchState& state, int die) {
    const MatchSeat* seat = state.TurnSeat();
    if (!seat || state.phase != TurnPhase::Roll || die < 1 || die > TurnRules::DiceMaxValue) return {};
    RollEvents events;
    events.accepted = true;
    events.die = die;
    state.die = die;
    state.sixesInTurn = TurnRules::CountSix(state.sixesInTurn, die);
    state.rollAgain = false;
    state.choosable.clear();
    // The die and the count are already stored, but no decision is made: choosable stays empty and
    // rollAgain false, so AdvanceTurn passes the turn on despite the six.
    if (TurnRules::IsThirdSix(state.sixesInTurn)) {
        events.thirdSix = true;
        state.phase = TurnPhase::TurnEnd;
        return events;
    }
    events.decision = TurnRules::DecideRoll(state.position, seat->area, die);
    if (events.decision.action == TurnRules::RollAction::Pass) {
        state.phase = TurnPhase::TurnEnd;
    } else {
        // An AutoMove waits in the Move phase as well; the token moves when the caller hands it to
        // ApplyMove.
        state.choosable = events.decision.choosable;
        state.phase = TurnPhase::Move;
    }
    return events;
}

MoveEvents ApplyMove(MatchState& state, int token) {
    MatchSeat* seat = TurnSeatOf(state);
    if (!seat || state.phase != TurnPhase::Move ||
        std::find(state.choosable.begin(), state.choosable.end(), token) == state.choosable.end())
        return {};
    const BoardRules::MoveResult move = BoardRules::ApplyMove(state.position, seat->area, token, state.die);
    // Leaves before the phase or choosable change, so the seat is still in its Move phase.
    if (move.to < 0) return {};
    MoveEvents events;
    events.accepted = true;
    events.seat = *state.turnSeat;
    events.token = token;
    events.from = move.from;
    events.to = move.to;
    events.captured = move.captured;
    events.reachedGoal = move.reachedGoal;
    if (move.reachedGoal && TurnRules::FinishesSeat(state.position.TokensInGoal(seat->area))) {
        // The rank is taken before the push, so the first to finish gets 0 + 1. It must be set
        // before the extra roll is decided, and the push done before MatchOver counts: with four
        // seats the third finisher gives 3 + 1 == 4.
        seat->rank = TurnRules::RankOnFinish(static_cast<int>(state.finishOrder.size()));
        state.finishOrder.push_back(*state.turnSeat);
        events.finishedRank = seat->rank;
    }
    events.extraRoll =
        TurnRules::ExtraRollFor(move.reachedGoal, !move.captured.empty(), state.die, seat->Finished());
    events.matchOver = TurnRules::MatchOver(static_cast<int>(state.finishOrder.size()), state.SeatCount());
    state.rollAgain = events.extraRoll != TurnRules::ExtraRoll::None;
    state.choosable.clear();
    // Holds even when the match is over; AdvanceTurn is what sets Over.
    state.phase = TurnPhase::TurnEnd;
    return events;
}

std::optional<int> AdvanceTurn(MatchState& state) {
    // Outside TurnEnd nothing changes, so a repeated call just names the current seat again.
    if (state.phase != TurnPhase::TurnEnd)
        return state.phase == TurnPhase::Over ? std::nullopt : state.turnSeat;
    const MatchSeat* seat = state.TurnSeat();
    // A finished seat never plays again, whatever its last move earned.
    if (!state.rollAgain || !seat || seat->Finished()) {
        // Reset only when the turn passes on. A seat that rolls again keeps its count, which is
        // how three sixes in a row add up.
        state.sixesInTurn = 0;
        state.turnSeat = TurnRules::NextTurnSeat(
            SeatTurns(state), state.turnSeat, static_cast<int>(state.finishOrder.size()), state.SeatCount());
    }
    state.rollAgain = false;
    state.phase = state.turnSeat ? TurnPhase::Roll : TurnPhase::Over;
    return state.turnSeat;
}

}  // namespace MatchRules
