#pragma once
// Playing the match from the keyboard: Space or Enter rolls the die when a tap on it would; the
// digits 1 to 4 choose that token of the turn seat when it may move; Tab, Shift+Tab and the arrows
// move a focus ring (dark, wider than the gold pulse) over the movable tokens and Enter chooses the one in
// focus. Keys do nothing while a popup covers the board (a tap would not reach the die or the token either).
#include "engine/MarkerCom.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Sprite.h"
#include "runtime/WeakRef.h"

class KeyboardPlay : public rt::Component {
public:
    // The token in focus, when the ring shows one.
    MarkerCom* Focused() const;
    // The ring's object while it shows (a child of the token in focus).
    rt::GameObject* Ring() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void FocusOn(MarkerCom* marker);

    rt::WeakRef<MarkerCom> m_focused;
    rt::WeakRef<rt::Sprite> m_ring;  // goes with its token
};
