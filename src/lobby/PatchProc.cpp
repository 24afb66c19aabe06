/*
 * Reads the configuration file, starts the download and reports to the patch state when that ends
 * or cannot start.
 */
#include "lobby/PatchProc.h"

#include "lobby/PatchState.h"
#include "runtime/WeakRef.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"

void PatchProc::LoadCDN() {
    ConfigManager* config = ConfigManager::Get();
    if (!config) {
        DebugUtil::Error("PatchProc : no ConfigManager");
        if (m_patchState) m_patchState->Done_LoadCDN();
        return;
    }
    config->LoadFromFile();
    config->StartLoadCDN([self = rt::WeakRef<PatchProc>(this)] {
        // The component may be destroyed before the download ends, hence the weak reference.
        if (PatchProc* proc = self.Get(); proc && !proc->IsDestroyed()) proc->CompleteLoadCDN();
    });
}

void PatchProc::CompleteLoadCDN() {
    if (m_patchState) m_patchState->Done_LoadCDN();
}
