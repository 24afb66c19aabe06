/*
 * The eased value from Tweener blends the two stored ends, and the result replaces the object's
 * local scale.
 */
#pragma once
// Scales its object between two local scales.
#include "runtime/GameObject.h"
#include "runtime/Tweener.h"

namespace rt {

class TweenScale : public Tweener {
public:
    // With both ends left at 1, samples keep the scale at 1.
    TweenScale(Vec3 from = {1, 1, 1}, Vec3 to = {1, 1, 1}, float duration = 1) : m_from(from), m_to(to) {
        SetDuration(duration);
    }
    void SetRange(Vec3 from, Vec3 to) {
        m_from = from;
        m_to = to;
    }

protected:
    void OnSample(float v) override { GetGameObject().SetLocalScale(Vec3::Lerp(m_from, m_to, v)); }

private:
    Vec3 m_from, m_to;
};

}  // namespace rt
