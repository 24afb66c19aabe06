#pragma once
// The logo shown for a little over four seconds on phones, then the patch.
#include "lobby/ILoginState.h"
#include "shell/EnumUtil.h"

class LogoState : public ILoginState {
public:
    enum class State { FIRST = 0, GOTO_PATCH = 1, WAITING_NEXT = 2 };
    static constexpr float LogoSeconds = 4.0f;

    void EnterState() override;
    void UpdateEx() override;

    State _state = State::FIRST;
    float m_logoEndTime = 0;
};
