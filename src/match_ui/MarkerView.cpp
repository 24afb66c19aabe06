#include "match_ui/MarkerView.h"

#include <cmath>

#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "runtime/Button.h"
#include "runtime/Runtime.h"
#include "ui/UIBuilder.h"

bool MarkerView::Highlighted(const MarkerCom& marker) {
    if (!IngameManager::Exists()) return false;
    IngameManager& im = IngameManager::Get();
    const Player* owner = marker.OwnPlayer();
    if (!owner || owner->isAI || !im.CheckMovable(*owner)) return false;
    if (marker.isGoalIn() || marker.isMoving()) return false;
    if (!im.isLocalPlay()) return marker.EnableSelect();
    return marker.isMovable() || marker.isStartable();
}

bool MarkerView::ShowsHighlight() const {
    return m_ring && m_ring->GetGameObject().ActiveSelf();
}

void MarkerView::Awake() {
    rt::GameObject& node = GetGameObject();
    const float w = node.Width() > 0 ? node.Width() : 40.f;
    // Drawn a little larger than the tap area, so tokens read well on the board's small cells.
    m_shadow =
        ui::Box(&node, "Shadow", "Circle", 0, w * 0.16f, w * 1.05f, w * 0.55f, rt::Color{0, 0, 0, 0.25f});
    // Two-tone, white on navy, so it is no seat's colour and reads on all of them.
    m_ring = ui::Box(&node, "Select", RingSprite, 0, 0, w * 1.6f, w * 1.6f, ui::color::White);
    m_plate = ui::Box(&node, "BG", m_marker ? m_marker->BackgroundName() : "", 0, 0, w * 1.15f, w * 1.15f);
    m_disc =
        ui::Box(&node, "Token", m_marker ? m_marker->SpriteName() : "", 0, -w * 0.1f, w * 0.95f, w * 0.95f);
    m_ring->GetGameObject().SetActive(false);
    node.AddComponent<rt::Button>([this] { OnClick(); });
    // The ring is where the eye goes: while it shows, a tap anywhere on it chooses the token.
    m_ring->GetGameObject().AddComponent<rt::Button>([this] { OnClick(); });
}

void MarkerView::OnClick() {
    if (!m_marker || !m_marker->OwnPlayer() || m_marker->OwnPlayer()->isAI) return;
    m_marker->OnClick();
}

void MarkerView::LateUpdate() {
    if (!m_marker) return;
    // Tokens standing together are ordered by their depth; a highlighted one comes on top.
    const bool lit = Highlighted(*m_marker);
    const int base = m_marker->Depth() * 4 + (lit ? 40 : 0) + (m_marker->isMoving() ? 80 : 0);
    m_shadow->SetDepth(base);
    m_ring->SetDepth(base + 1);
    m_plate->SetDepth(base + 2);
    m_disc->SetDepth(base + 3);
    if (m_plate->SpriteName() != m_marker->BackgroundName())
        m_plate->SetSpriteName(m_marker->BackgroundName());
    if (m_disc->SpriteName() != m_marker->SpriteName()) m_disc->SetSpriteName(m_marker->SpriteName());
    m_ring->GetGameObject().SetActive(lit);
    if (lit) {
        // The pulse reads well at a low frame rate: it changes on the runtime's pulse beat only.
        if (m_pulseFrom < 0) m_pulseFrom = GetRuntime().PulseTime();
        const float s = 1.f + 0.12f * std::sin(float(GetRuntime().PulseTime() - m_pulseFrom) * 6.f);
        m_ring->GetGameObject().SetLocalScale(s);
        GetRuntime().WakeAtNextPulse();
    } else {
        m_pulseFrom = -1;
    }
}
