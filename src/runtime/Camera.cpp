/*
 * Turns the camera object's world position and view size into the matrix its layer is seen
 * through.
 */
#include "runtime/Camera.h"

#include "runtime/GameObject.h"

namespace rt {

Affine Camera::ViewMatrix() const {
    const Vec3 at = GetGameObject().WorldPosition();
    const float zoom = 1.f / m_viewSize;
    // The scale applies before the translation, so the position is multiplied too: at x 100 with
    // view size 0.5, x maps to 2 * 100 - 200 = 0.
    return Affine::FromTRS(-at.x * zoom, -at.y * zoom, 0, zoom, zoom);
}

}  // namespace rt
