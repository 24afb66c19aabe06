#pragma once
// How a token looks and takes taps: its plate and disc in the seat's colour, a pulsing ring when
// the person whose turn it is may move it, and a tap that chooses it.
#include "runtime/Component.h"
#include "runtime/Sprite.h"

class MarkerCom;

class MarkerView : public rt::Component {
public:
    // The sprite of the ring round a token that can move.
    static constexpr const char* RingSprite = "SelectRing";
    explicit MarkerView(MarkerCom* marker) : m_marker(marker) {}

    // Whether the token is offered to the person to move now.
    static bool Highlighted(const MarkerCom& marker);
    bool ShowsHighlight() const;
    void OnClick();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    MarkerCom* m_marker;
    rt::Sprite* m_shadow = nullptr;
    rt::Sprite* m_plate = nullptr;
    rt::Sprite* m_disc = nullptr;
    rt::Sprite* m_ring = nullptr;
    double m_pulseFrom = -1;  // the beat the highlight began on; negative: not lit
};
