#pragma once
// How the die looks: a rounded block in the turn seat's colour with the face on it, tumbling
// through faces while a roll is shown, and a glow when the person whose turn it is may tap it.
#include "runtime/Component.h"
#include "runtime/Sprite.h"

class DiceCom;

class DiceView : public rt::Component {
public:
    static constexpr float Size = 92;
    // The glow that invites a tap, breathing by GlowBreath: at its widest it stays inside a
    // panel's height (150), never above or below the panel the die stands on.
    static constexpr float GlowSize = Size * 1.3f;
    static constexpr float GlowBreath = 0.04f;
    // The die's scale at rest (it grows a little while it tumbles).
    float restScale = 1;

    bool TapInvited() const;
    rt::Sprite* FaceSprite() const { return m_face; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    DiceCom* m_dice = nullptr;
    rt::Sprite* m_glow = nullptr;
    rt::Sprite* m_base = nullptr;
    rt::Sprite* m_face = nullptr;
    float m_time = 0;
    int m_tumbleFace = 1;
};
