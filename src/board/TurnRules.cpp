/*
 * Decides dice, moves and turn order from the values passed in, keeping no state between calls.
 * The DecideRoll that takes a position gathers the tokens from BoardRules, lets the plain overload
 * pick the action, and fills in the choices afterwards.
 */
#include "board/TurnRules.h"

#include "board/BoardRules.h"

namespace TurnRules {

DieDraw DrawDie(int tokensInYard, int diceWeight, IDieRandom& random, const DieWeighting& weighting) {
    if (tokensInYard < TokensPerSeat) return {random.Range(1, DiceMaxValue + 1), false};
    const float r = random.Value();
    // Below six each face takes `ratio`; once the ratio turns negative a six is certain.
    const float ratio = weighting.defaultDiceRatio +
                        (weighting.increaseStartRatioPercent * static_cast<float>(diceWeight) / -5.f) / 100.f;
    for (int v = 1; v < DiceMaxValue; ++v)
        if (r < static_cast<float>(v) * ratio) return {v, true};
    return {DiceMaxValue, false};
}

RollDecision DecideRoll(const std::vector<int>& movable, int firstYardToken, int die) {
    RollDecision d;
    const bool six = die == BoardTopology::StartableDiceValue;
    const bool yard = six && firstYardToken >= 0;
    if (yard && movable.empty()) {
        d.action = RollAction::AutoMove;
        d.token = firstYardToken;
        d.choosable = {firstYardToken};
        return d;
    }
    // One movable token is still a choice when a yard token could leave instead. The list stays
    // empty here; the overload with a position fills it.
    if (yard || movable.size() > 1) {
        d.action = RollAction::Choose;
        return d;
    }
    if (movable.size() == 1) {
        d.action = RollAction::AutoMove;
        d.token = movable.front();
        d.choosable = movable;
    }
    return d;
}

RollDecision DecideRoll(const BoardPosition& position, int area, int die) {
    const std::vector<int> movable = BoardRules::MovableTokens(position, area, die);
    int firstYard = -1;
    for (int t = 0; t < TokensPerSeat && firstYard < 0; ++t)
        if (BoardRules::IsStartable(position, area, t, die)) firstYard = t;
    RollDecision d = DecideRoll(movable, firstYard, die);
    if (d.action == RollAction::Choose) d.choosable = BoardRules::ChoosableTokens(position, area, die);
    return d;
}

// The order ranks the reasons, and one move earns one roll: a six that captures reports Capture.
ExtraRoll ExtraRollFor(bool reachedGoal, bool captured, int die, bool seatFinished) {
    if (reachedGoal && !seatFinished) return ExtraRoll::Goal;
    if (captured) return ExtraRoll::Capture;
    if (die == DiceMaxValue && !seatFinished) return ExtraRoll::Six;
    return ExtraRoll::None;
}

std::optional<int> NextTurnSeat(const std::vector<SeatTurn>& seats, std::optional<int> after,
                                int finishedCount, int seatCount) {
    if (MatchOver(finishedCount, seatCount)) return std::nullopt;
    const int n = static_cast<int>(seats.size());
    const int start = after ? *after + 1 : 0;
    // Tries n positions, so `after` itself comes last and may play again if no other seat can.
    // With four seats, after 3 starts at 4 % 4 = 0.
    for (int i = 0; i < n; ++i) {
        const int k = (start + i) % n;
        const SeatTurn& s = seats[static_cast<std::size_t>(k)];
        if (s.played && !s.finished) return k;
    }
    return std::nullopt;
}

}  // namespace TurnRules
