#pragma once
// Fades its object (and so everything below it) between two alphas.
#include "runtime/GameObject.h"
#include "runtime/Tweener.h"

namespace rt {

class TweenAlpha : public Tweener {
public:
    TweenAlpha(float from = 1, float to = 0, float duration = 1) : m_from(from), m_to(to) {
        SetDuration(duration);
    }
    void SetRange(float from, float to) {
        m_from = from;
        m_to = to;
    }
    float From() const { return m_from; }
    float To() const { return m_to; }

protected:
    void OnSample(float v) override { GetGameObject().SetAlpha(m_from + (m_to - m_from) * v); }

private:
    float m_from, m_to;
};

}  // namespace rt
