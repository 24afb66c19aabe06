#pragma once
// How the board looks: the board picture (its areas in the seats' colours), the rank badges of
// the seats that have finished, the give-up marks, and a view on every token.
#include <vector>

#include "runtime/Component.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"

class BoardManager;

class BoardView : public rt::Component {
public:
    // How much the turn glow swells at the top of its pulse.
    static constexpr float TurnPulse = 0.04f;
    // Builds the token views once the board has its tokens (the screen's set-up).
    void Init(BoardManager& board);

protected:
    void LateUpdate() override;

private:
    struct AreaBadge {
        rt::GameObject* rankObj = nullptr;
        rt::Sprite* rankBg = nullptr;
        rt::Label* rankLabel = nullptr;
        rt::GameObject* exitObj = nullptr;
        int shownRank = -1;
    };
    struct Stamp {
        rt::Sprite* ring = nullptr;
        float time = -1;  // below 0: idle
    };
    void UpdateTurnYard();
    void UpdateStamps(float dt);

    BoardManager* m_board = nullptr;
    rt::Sprite* m_turnYard = nullptr;
    std::vector<int> m_stampCounts;  // by cell id, as last seen
    std::vector<Stamp> m_stamps;
    rt::Sprite* m_picture = nullptr;
    std::vector<AreaBadge> m_badges;
};
