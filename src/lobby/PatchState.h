#pragma once
// Downloads the status configuration and acts on its service status: running and check mode go
// on to the login, inspection, update and a failed download end in a box whose button quits.
#include "lobby/ILoginState.h"
#include "shell/EnumUtil.h"

class PatchProc;

class PatchState : public ILoginState {
public:
    enum class State { LoadTable = 0, GotoLogin = 1 };

    PatchProc* m_patchProc = nullptr;

    void EnterState() override;
    void ExitState() override;
    void SetState(State state);
    void Done_LoadCDN();
};
DORVANI_ENUM_NAMES(PatchState::State, LoadTable, GotoLogin)
