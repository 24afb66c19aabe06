#pragma once
// The waiting room of an online match: who has joined, how long the user has waited, a back
// button that cancels the matching for as long as it runs, and the music and effect switches.
// The server starts the match.
#include <vector>

#include "match_ui/RoomPlayerSlot.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_Matching_MultiPlayer : public IUIPopup {
public:
    RoomPlayerSlot m_myPlayer;
    std::vector<RoomPlayerSlot> m_otherPlayerList_2;
    std::vector<RoomPlayerSlot> m_otherPlayerList_4;
    rt::Label* m_waitTime = nullptr;
    rt::Label* m_entryAmount = nullptr;
    rt::GameObject* m_btnBack = nullptr;
    // Shown while the option is off.
    rt::GameObject* m_muteBGMIcon = nullptr;
    rt::GameObject* m_muteEffectSoundIcon = nullptr;
    float m_waitSec = 0;

    static UIPopup_Matching_MultiPlayer* Create(PopupLayer& layer);
    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::MATCHING_MULTIPLAYER; }
    bool EnableCloseWithBackButton() override { return false; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void OnClick_Back();
    void OnClick_Mute_BackMusic();
    void OnClick_Mute_EffectSound();
    std::vector<RoomPlayerSlot>& OtherSlots();
    void ShowEntryAmount();

protected:
    void Update() override;
};
