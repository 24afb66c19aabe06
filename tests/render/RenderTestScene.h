#pragma once
// What the render tests draw and read back: a tinted box, a wheel of turned value labels as the
// spin wheel has, and a count of the labels' gold in a region of the frame.
#include <cmath>
#include <string>

#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"

namespace rendertest {

inline rt::GameObject* AddBox(rt::Runtime& runtime, const char* name, rt::GameObject* parent, float x,
                              float y, float w, float h, rt::Color tint) {
    rt::GameObject* o = runtime.CreateObject(name, parent);
    o->SetLocalPosition(x, y);
    o->SetSize(w, h);
    o->AddComponent<rt::Sprite>("Rect")->SetColor(tint);
    return o;
}

// Sixteen labels round the wheel's centre, each turned along the rim.
inline void AddLabelWheel(rt::Runtime& runtime, rt::GameObject* wheel) {
    for (int k = 0; k < 16; ++k) {
        const float angle = float(k) * 22.5f, rad = angle * 3.14159265f / 180.f;
        rt::GameObject* o = runtime.CreateObject("Slot", wheel);
        o->SetLocalPosition(std::sin(rad) * 160, -std::cos(rad) * 160);
        o->SetSize(110, 34);
        o->SetLocalRotation(angle - 90);
        o->AddComponent<rt::Label>(std::to_string(100 * (k + 1)), 28)->SetColor({1, 0.8f, 0, 1});
    }
}

// The labels' gold ({1, 0.8, 0}) at every second design point of [x0, x1) x [y0, y1); `at` reads
// the colour at a design point.
template <class At>
int GoldPoints(const At& at, float x0, float x1, float y0, float y1) {
    int lit = 0;
    for (float y = y0; y < y1; y += 2)
        for (float x = x0; x < x1; x += 2) {
            const rt::Color c = at(x, y);
            lit += c.r > 0.85f && c.g > 0.65f && c.b < 0.3f;
        }
    return lit;
}

}  // namespace rendertest
