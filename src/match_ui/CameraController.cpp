/*
 * AnimateCam starts a move that LateUpdate plays in two stages: Forward goes from the origin to
 * the target while the view size shrinks to camSizeMin, and Reverse brings both back. The target's
 * position is read each frame, so a moving token is followed. If it is destroyed before or during
 * the return, savedPos, where Forward ended, takes its place. ResetCamera breaks off at once.
 */
#include "match_ui/CameraController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/GameObject.h"
#include "runtime/Runtime.h"

float CameraController::EaseOutQuint(float a) {
    return 1 - std::pow(1 - a, 5.f);
}

float CameraController::EaseOutBack(float a) {
    // This constant makes the curve peak near 1.1 before settling at 1, so with the default sizes
    // the view dips to about 0.23 before resting at 0.3.
    constexpr float s = 1.70158f;
    const float t = a - 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float CameraController::EaseInSine(float a) {
    return 1 - std::cos(a * std::numbers::pi_v<float> / 2);
}

void CameraController::Awake() {
    camTf = &GetGameObject();
    if (!cam) cam = GetComponent<rt::Camera>();
}

rt::Vec3 CameraController::TargetPosition() const {
    if (!viewTarget || viewTarget->IsDestroyed()) return savedPos;
    const rt::Vec3 p = viewTarget->WorldPosition();
    return {p.x, p.y, 0};
}

void CameraController::AnimateCam(rt::GameObject* target) {
    viewTarget = target;
    state = AniState::Forward;
    time = 0;
    animating = true;
}

void CameraController::ResetCamera() {
    animating = false;
    time = 0;
    if (cam) cam->SetViewSize(camSizeDefault);
    if (camTf) camTf->SetLocalPosition(rt::Vec3{0, 0, 0});
}

void CameraController::LateUpdate() {
    if (!animating || !camTf) return;
    GetRuntime().WakeIn(0);
    time += GetRuntime().DeltaTime();
    if (state == AniState::Forward) {
        const float a = std::min(1.f, time / forawrdAniTime);
        const rt::Vec3 target = TargetPosition();
        const float e = EaseOutQuint(a);
        // Halfway through, e is 0.96875, so a target at (100, 40) puts the camera at (96.875,
        // 38.75).
        tempPos = rt::Vec3{target.x * e, target.y * e, 0};
        camTf->SetLocalPosition(tempPos);
        if (cam) cam->SetViewSize(camSizeDefault + (camSizeMin - camSizeDefault) * EaseOutBack(a));
        if (a >= 1) {
            state = AniState::Reverse;
            savedPos = tempPos;
            time = 0;
        }
        return;
    }
    const float a = std::min(1.f, time / reverseAniTime);
    const rt::Vec3 from = viewTarget && !viewTarget->IsDestroyed() ? TargetPosition() : savedPos;
    const float e = EaseOutQuint(a);
    camTf->SetLocalPosition(rt::Vec3{from.x + (0 - from.x) * e, from.y + (0 - from.y) * e, 0});
    if (cam) cam->SetViewSize(camSizeMin + (camSizeDefault - camSizeMin) * EaseInSine(a));
    if (a >= 1) {
        animating = false;
        // Set exactly, so no rounding from the easing remains.
        camTf->SetLocalPosition(rt::Vec3{0, 0, 0});
        if (cam) cam->SetViewSize(camSizeDefault);
    }
}
