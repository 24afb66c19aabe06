/*
 * The eased value from Tweener blends the two stored ends, and the result replaces the object's
 * local position.
 */
#pragma once
// Moves its object between two local positions.
#include "runtime/GameObject.h"
#include "runtime/Tweener.h"

namespace rt {

class TweenPosition : public Tweener {
public:
    TweenPosition(Vec3 from = {}, Vec3 to = {}, float duration = 1) : m_from(from), m_to(to) {
        SetDuration(duration);
    }
    // Only stores the ends; the object moves at the next sample.
    void SetRange(Vec3 from, Vec3 to) {
        m_from = from;
        m_to = to;
    }

protected:
    void OnSample(float v) override { GetGameObject().SetLocalPosition(Vec3::Lerp(m_from, m_to, v)); }

private:
    Vec3 m_from, m_to;
};

}  // namespace rt
