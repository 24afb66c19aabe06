#include "lobby/UISpin_Board.h"

#include <cmath>
#include <numbers>

#include "lobby/LobbyUI.h"
#include "lobby/UIPopup_Spin.h"
#include "lobby/UIPopup_SpinResult.h"
#include "runtime/GameObject.h"
#include "runtime/IRandom.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "shell/MainUserDataInfo.h"
#include "shell/Table_SpinBoard.h"

void UISpin_Board::Start() {
    // A count of 0 or less is treated as 1 to avoid a division by zero; 16 segments give 22.5
    // degrees each.
    itemAngle = 360.f / float(itemCount > 0 ? itemCount : 1);
    halfItemAngle = itemAngle / 2;
    PlaceLabels();
}

void UISpin_Board::PlaceLabels() {
    const float turned = tf ? tf->LocalRotation() : 0.f;
    for (std::size_t i = 0; i < boardLabelList.size(); ++i) {
        if (!boardLabelList[i]) continue;
        const float rad = (float(i) * itemAngle + turned) * std::numbers::pi_v<float> / 180.f;
        boardLabelList[i]->GetGameObject().SetLocalPosition(std::sin(rad) * labelRadius,
                                                            -std::cos(rad) * labelRadius);
    }
}

void UISpin_Board::SetData() {
    const Table_SpinBoard* table = Table_SpinBoard::Get();
    if (!table) return;
    const auto& rows = table->DataList();
    for (std::size_t i = 0; i < boardLabelList.size() && i < rows.size(); ++i)
        if (boardLabelList[i]) boardLabelList[i]->SetText(std::to_string(rows[i].coinValue));
}

void UISpin_Board::SpinStart(int rewardIndex, int rewardValue) {
    rewardMoney = rewardValue;
    const float edge = halfItemAngle - 1;
    rt::IRandom* random = GetRuntime().Random();
    const float r = random ? random->Range(-edge, edge) : 0.f;
    startSpin = true;
    accSpinTime = 0;
    // rewardIndex counts from 1. With index 3, 16 segments, 3 spins and r at 0 this is -(45 + 720)
    // = -765, which brings label 2 to where label 0 rests.
    endRotVec.z = -(float(rewardIndex - 1) * itemAngle + r + (float(totalSpinCount) * 360 - 360));
    rotVec = {};
    if (tf) tf->SetLocalRotation(0);
    PlaceLabels();
}

float UISpin_Board::GetTweenValue(float start, float end, float value) {
    // Halfway through, (0.5 - 1)^4 - 1 is -0.9375, so the wheel has already covered 93.75% of its
    // way.
    return start - (end - start) * (std::pow(value - 1, 4.f) - 1);
}

void UISpin_Board::Update() {
    if (!startSpin) return;
    accSpinTime += GetRuntime().DeltaTime();
    spinValue = accSpinTime / spinTime;
    if (accSpinTime > spinTime) {
        startSpin = false;
        // Held at 1 because the curve turns back beyond it.
        spinValue = 1;
        SpinEnd();
    }
    rotVec.z = GetTweenValue(0, endRotVec.z, spinValue);
    if (tf) tf->SetLocalRotation(rotVec.z);
    PlaceLabels();
}

bool UISpin_Board::HoldAsset(int gameMoney, int cash) {
    if (!startSpin) return false;
    m_heldAsset = {gameMoney, cash};
    return true;
}

void UISpin_Board::ReleaseAsset() {
    if (!m_heldAsset) return;
    const auto [gameMoney, cash] = *m_heldAsset;
    m_heldAsset.reset();
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->SetAssetInfo(gameMoney, cash);
}

void UISpin_Board::OnDestroy() {
    ReleaseAsset();
}

void UISpin_Board::SpinEnd() {
    ReleaseAsset();
    if (auto* result = dynamic_cast<UIPopup_SpinResult*>(lobbyui::Open(POPUP_TYPE::SPIN_RESULT)))
        result->InitData(rewardMoney);
    if (auto* spin = lobbyui::Find<UIPopup_Spin>(POPUP_TYPE::SPIN)) spin->Refresh();
}
