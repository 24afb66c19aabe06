/*
 * Turns key presses into calls of DiceCom::OnClick_RollDice and MarkerCom::OnClick. Each Update
 * first rebuilds the list of tokens that may be chosen and drops a focus no longer in it, then
 * tries the die, the digits, Enter and the focus keys in that order, so one frame does at most one
 * of them. FocusOn changes the focused token and its ring together.
 */
#include "match_ui/KeyboardPlay.h"

#include <algorithm>
#include <vector>

#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "match_ui/DiceView.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MarkerView.h"
#include "runtime/Button.h"
#include "runtime/Input.h"
#include "runtime/Runtime.h"
#include "ui/UIBuilder.h"

namespace {

using rt::Key;

// A tap at the object's centre would reach this button (no popup, dim or other control over it).
bool Reachable(rt::GameObject& object, const rt::Button* button) {
    // Without the null check, a hit test that finds nothing would equal a missing button and pass.
    if (!button || !object.ActiveInHierarchy()) return false;
    const rt::Rect r = object.ScreenRect();
    return object.GetRuntime().GetInput().HitTest(r.x + r.w * 0.5f, r.y + r.h * 0.5f) == button;
}

// Tokens stacked on one cell hide each other's centres; any token's tap target there will do.
bool TokenReachable(MarkerCom& marker) {
    rt::GameObject& node = marker.GetGameObject();
    const rt::Rect r = node.ScreenRect();
    rt::PointerHandler* hit = node.GetRuntime().GetInput().HitTest(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    // The token's own button or one of its parts' (the ring takes taps too).
    for (rt::GameObject* o = hit ? &hit->GetGameObject() : nullptr; o; o = o->Parent())
        if (o->GetComponent<MarkerView>()) return true;
    return false;
}

bool KeyDown(const rt::Input& input, Key key) {
    return input.KeyDownThisFrame(key);
}

}  // namespace

MarkerCom* KeyboardPlay::Focused() const {
    return m_focused.Get();
}

rt::GameObject* KeyboardPlay::Ring() const {
    rt::Sprite* ring = m_ring.Get();
    return ring ? &ring->GetGameObject() : nullptr;
}

void KeyboardPlay::FocusOn(MarkerCom* marker) {
    // Asking for the same token again changes nothing while its ring exists; a lost ring is built
    // anew.
    if (m_focused.Get() == marker && (m_ring.Get() || !marker)) return;
    if (rt::Sprite* ring = m_ring.Get()) GetRuntime().Destroy(&ring->GetGameObject());
    m_ring.Reset();
    m_focused = marker;
    if (!marker) return;
    // Its own element over the token, dark on the light board and wider than the gold pulse, so
    // both read at once.
    rt::GameObject& node = marker->GetGameObject();
    const float w = node.Width() > 0 ? node.Width() : 40.f;
    // MarkerView's ring is 1.6 token widths and pulses up to 1.12 times that, so on a token 40
    // wide it peaks near 72 while this one stays at 84.
    rt::Sprite* ring = ui::Box(&node, "FocusRing", "Ring", 0, 0, w * 2.1f, w * 2.1f, ui::color::Navy);
    ring->SetDepth(1000);
    m_ring = ring;
}

void KeyboardPlay::OnDestroy() {
    // The ring hangs under the token, not under this component, so it would stay on the board if
    // not removed here.
    FocusOn(nullptr);
}

void KeyboardPlay::Update() {
    const rt::Input& input = GetRuntime().GetInput();
    if (!IngameManager::Exists()) return FocusOn(nullptr);
    Player* turn = IngameManager::Get().TurnPlayer();
    std::vector<MarkerCom*> movable;
    if (turn) {
        for (MarkerCom* m : turn->markerList) {
            if (m && MarkerView::Highlighted(*m) && TokenReachable(*m)) movable.push_back(m);
        }
    }
    MarkerCom* focused = m_focused.Get();
    if (focused && std::find(movable.begin(), movable.end(), focused) == movable.end()) {
        FocusOn(nullptr);
        focused = nullptr;
    }

    // The die.
    IngameUIHandler* screen = IngameUIHandler::Get();
    DiceCom* dice = screen ? screen->diceUI : nullptr;
    const DiceView* view = dice ? dice->GetComponent<DiceView>() : nullptr;
    // Enter serves both die and token: it rolls only without a focus, while Space rolls either
    // way.
    const bool rollKey = KeyDown(input, Key::Space) || (KeyDown(input, Key::Enter) && !focused);
    if (rollKey && view && view->TapInvited() &&
        Reachable(dice->GetGameObject(), dice->GetComponent<rt::Button>())) {
        dice->OnClick_RollDice();
        return;
    }

    // The tokens.
    if (movable.empty()) return;
    for (int d = 0; d < 4; ++d) {
        // The digit counts in markerList, not in movable, so 3 means the third token even when the
        // first two cannot move.
        if (!KeyDown(input, Key(int(Key::Digit1) + d)) || std::size_t(d) >= turn->markerList.size()) continue;
        MarkerCom* m = turn->markerList[std::size_t(d)];
        if (std::find(movable.begin(), movable.end(), m) == movable.end()) continue;
        FocusOn(nullptr);
        m->OnClick();
        return;
    }
    if (focused && KeyDown(input, Key::Enter)) {
        FocusOn(nullptr);
        focused->OnClick();
        return;
    }
    const bool next = KeyDown(input, Key::Tab) || KeyDown(input, Key::Right) || KeyDown(input, Key::Down);
    const bool back = KeyDown(input, Key::BackTab) || KeyDown(input, Key::Left) || KeyDown(input, Key::Up);
    if (next == back) return;
    const auto at = std::find(movable.begin(), movable.end(), focused);
    const std::ptrdiff_t n = std::ptrdiff_t(movable.size());
    // Without a focus, forward starts at the first movable token and back at the last.
    std::ptrdiff_t i = at == movable.end() ? (next ? 0 : n - 1) : (at - movable.begin()) + (next ? 1 : -1);
    // Wraps at both ends: of three tokens, back from 0 gives -1, and (-1 % 3 + 3) % 3 = 2; % alone
    // would keep the minus sign.
    i = ((i % n) + n) % n;
    FocusOn(movable[std::size_t(i)]);
}
