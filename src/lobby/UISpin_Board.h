#pragma once
// The spin wheel: segment labels from the spin table, and a spin that turns the wheel with a
// quartic ease-out for spinTime seconds onto the segment the server drew, at a random point
// at least a degree inside it, after totalSpinCount - 1 whole turns.
#include <optional>
#include <utility>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Vector.h"

namespace rt {
class Label;
}

class UISpin_Board : public rt::Component {
public:
    void SetData();
    void SpinStart(int rewardIndex, int rewardValue);
    void SpinEnd();
    static float GetTweenValue(float start, float end, float value);
    // Puts the segment labels round the wheel at its current rotation, upright.
    void PlaceLabels();
    // The balance the server reported with this spin; shown only once the wheel stops, so the
    // coins do not change while it still turns. False when the wheel is idle (show it at once).
    bool HoldAsset(int gameMoney, int cash);

    int totalSpinCount = 3;
    int itemCount = 16;
    float spinTime = 3;
    std::vector<rt::Label*> boardLabelList;
    rt::GameObject* tf = nullptr;
    rt::Vec3 rotVec;
    rt::Vec3 endRotVec;
    float itemAngle = 22.5f;
    float halfItemAngle = 11.25f;
    float accSpinTime = 0;
    float spinValue = 0;
    int rewardMoney = 0;
    bool startSpin = false;
    float labelRadius = 160;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReleaseAsset();
    std::optional<std::pair<int, int>> m_heldAsset;
};
