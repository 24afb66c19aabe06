/*
 * Shows the free videos left for coins or crystals from the user model, with m_dirtyInfo asking
 * Update for a single redraw.
 */
#include "lobby/UIStore_Tab.h"

#include "runtime/Label.h"
#include "shell/MainUserDataInfo.h"
#include "shell/Util.h"

void UIStore_Tab::OnEnable() {
    RefreshInfo();
}

void UIStore_Tab::Update() {
    if (!m_dirtyInfo) return;
    m_dirtyInfo = false;
    RefreshInfo();
}

void UIStore_Tab::RefreshInfo() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Without a user model the count is 0, so the cover shows.
    const int left = !user ? 0 : m_isCrystal ? user->m_adsCrystalEnableCount : user->m_adsEnableCount;
    Util::SetActiveObject(m_adsGetCoin, left <= 0);
    if (m_adsEnableCountLabel) m_adsEnableCountLabel->SetText(std::to_string(left));
}
