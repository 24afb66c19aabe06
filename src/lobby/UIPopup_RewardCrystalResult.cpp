/*
 * Builds the crystal variant of the reward popup; the component has the derived type, so the
 * shared Build picks the crystal icon through IsCrystal.
 */
#include "lobby/UIPopup_RewardCrystalResult.h"

#include "lobby/LobbyUI.h"
#include "runtime/GameObject.h"
#include "ui/PopupLayer.h"

UIPopup_RewardCrystalResult* UIPopup_RewardCrystalResult::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_RewardCrystalResult", "Reward_0101", "Reward", 560, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_RewardCrystalResult>();
    Build(layer, popup, frame.card);
    return popup;
}
