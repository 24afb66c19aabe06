#pragma once
// Runs the status configuration's load for the patch state and reports back to it.
#include "runtime/Component.h"

class PatchState;

class PatchProc : public rt::Component {
public:
    PatchState* m_patchState = nullptr;

    // The packaged copy, then the download with CompleteLoadCDN as its end.
    void LoadCDN();
    void CompleteLoadCDN();
};
