#pragma once
// Turns its object about z between two angles in degrees (local rotation).
#include "runtime/GameObject.h"
#include "runtime/Tweener.h"

namespace rt {

class TweenRotation : public Tweener {
public:
    TweenRotation(float from = 0, float to = 360, float duration = 1) : m_from(from), m_to(to) {
        SetDuration(duration);
    }
    void SetRange(float from, float to) {
        m_from = from;
        m_to = to;
    }

protected:
    void OnSample(float v) override { GetGameObject().SetLocalRotation(m_from + (m_to - m_from) * v); }

private:
    float m_from, m_to;
};

}  // namespace rt
