#pragma once
// The camera of the board: zooms on a token that captures and comes back. It moves the board
// layer's camera only, so the panels and popups stay where they are.
#include "runtime/Camera.h"
#include "runtime/Component.h"
#include "runtime/Vector.h"

class CameraController : public rt::Component {
public:
    enum class AniState { Forward = 0, Reverse = 1 };

    rt::Camera* cam = nullptr;
    float camSizeMin = 0.3f;
    float camSizeDefault = 1.f;
    float forawrdAniTime = 0.85f;
    float reverseAniTime = 0.4f;
    rt::GameObject* camTf = nullptr;
    rt::GameObject* viewTarget = nullptr;
    rt::Vec3 savedPos;
    rt::Vec3 tempPos;
    bool animating = false;
    float time = 0;
    AniState state = AniState::Forward;

    void AnimateCam(rt::GameObject* target);
    void ResetCamera();

    static float EaseOutQuint(float a);
    static float EaseOutBack(float a);
    static float EaseInSine(float a);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    rt::Vec3 TargetPosition() const;
};
