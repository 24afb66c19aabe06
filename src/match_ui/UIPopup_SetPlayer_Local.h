#pragma once
// The popup that starts a match of two to six people sharing this device, each with a name.
#include <array>
#include <string>
#include <vector>

#include "protocol/ChannelRecords.h"
#include "runtime/InputField.h"
#include "runtime/Sprite.h"
#include "ui/IUIPopup.h"

struct PopupLayer;

class UIPopup_SetPlayer_Local : public IUIPopup {
public:
    std::vector<rt::GameObject*> slotList;  // name slots of the second to sixth player
    std::vector<rt::GameObject*> tabOnList;
    std::vector<rt::GameObject*> tabOffList;
    std::vector<rt::InputField*> inputList;
    rt::Sprite* secondPlayerSpriteTop = nullptr;
    rt::Sprite* secondPlayerSpriteBottom = nullptr;
    rt::GameObject* activeOnTab = nullptr;
    rt::GameObject* deactiveOffTab = nullptr;
    int playerCount = 4;
    const std::array<std::string, 6> defaultNameList{"Player 1", "Player 2", "Player 3",
                                                     "Player 4", "Player 5", "Player 6"};

    static UIPopup_SetPlayer_Local* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SETPLAYER_LOCAL; }
    void OnOpenPopup(OnCloseCallback closeCallback) override;
    void ResetLabel();
    void SetUI();
    std::vector<USER_INFO_RECORD> MakeUserInfo() const;
    void OnClick_PlayerCountTab(const std::string& name);
    void OnClick_Continue();
    void OnClick_Back();
    void OnClick_LoadGame();
};
