#pragma once
// A 2D affine transform (2x2 linear part and a translation). Object transforms compose as
// parent * local, where local = translate(position) * rotate(z degrees) * scale.
// Design units have y pointing down, so a positive rotation turns clockwise on screen.
#include <cmath>

#include "runtime/Vector.h"

namespace rt {

struct Affine {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine FromTRS(float x, float y, float degrees, float sx, float sy) {
        Affine m;
        if (degrees != 0.f) {
            const float r = degrees * 3.14159265358979f / 180.f;
            const float cs = std::cos(r), sn = std::sin(r);
            m.a = cs * sx;
            m.b = sn * sx;
            m.c = -sn * sy;
            m.d = cs * sy;
        } else {
            m.a = sx;
            m.d = sy;
        }
        m.tx = x;
        m.ty = y;
        return m;
    }

    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    Affine Inverse() const {
        const float det = a * d - b * c;
        if (det == 0.f) return {};
        const float id = 1.f / det;
        Affine m{d * id, -b * id, -c * id, a * id, 0, 0};
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }

    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float RotationDegrees() const { return std::atan2(b, a) * 180.f / 3.14159265358979f; }
};

}  // namespace rt
