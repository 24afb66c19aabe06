#pragma once
// What happens in a match, in the order it happens, for anybody who follows or records it (the
// headless runner, tests). Every call has an empty default; with no observer the match plays on
// alone. What the screen is asked to show or do is IIngamePresenter.
#include <vector>

class CellCom;
class MarkerCom;
class Player;

// One finished forward move of a token, with the tokens it sent home.
struct MarkerMoveRecord {
    MarkerCom* marker = nullptr;
    const CellCom* from = nullptr;
    const CellCom* to = nullptr;
    std::vector<MarkerCom*> captured;
    bool goal = false;
};

class IIngameObserver {
public:
    virtual ~IIngameObserver() = default;

    virtual void OnTurnStarted(Player& /*player*/) {}
    virtual void OnDiceRolled(Player& /*player*/, int /*value*/) {}
    virtual void OnMarkerMoved(const MarkerMoveRecord& /*move*/) {}
    // The match is over for the user: one seat is left, or the user finished a match against the
    // computer. Told before the presenter shows or reports the result.
    virtual void OnMatchOver() {}
};
