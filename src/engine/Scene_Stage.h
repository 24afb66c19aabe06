#pragma once
// The scene object of the match scenes: starts the match in the fixed order (seats, board,
// screen, first turn) and ends it when the scene is left.
#include "runtime/Component.h"

class Scene_Stage : public rt::Component {
public:
    explicit Scene_Stage(int areaCount) : m_areaCount(areaCount) {}
    int AreaCount() const { return m_areaCount; }
    bool Started() const { return m_started; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int m_areaCount;
    bool m_started = false;
};
