#pragma once
// The panel of a seat in an online match: picture, flag, level and coins, the turn timer, the
// time-out marks, a chat balloon and, in the popular mode, the chance button.
#include <vector>

#include "match_ui/PlayerUI.h"
#include "runtime/ProgressBar.h"
#include "runtime/Sprite.h"

class ChanceUI;

class OnlinePlayerUI : public PlayerUI {
public:
    static constexpr float NameY = -34;
    static constexpr float NameHeight = 34;
    static constexpr float ChanceWidth = 60;
    rt::Label* levelLabel = nullptr;
    rt::Label* coinLabel = nullptr;
    rt::Sprite* countryTex = nullptr;
    rt::Sprite* profileTex = nullptr;
    rt::ProgressBar* timeProgress = nullptr;
    std::vector<rt::Sprite*> cautionSpriteArr;
    // "2 chances left" beside the marks once the server has counted a time-out.
    rt::Label* chancesLabel = nullptr;
    rt::GameObject* talkBalloon = nullptr;
    rt::Label* talkBalloonLabel = nullptr;
    float talkBalloonActiveSec = 0;
    rt::GameObject* chanceBtn = nullptr;
    rt::Label* chancePriceLabel = nullptr;
    ChanceUI* chancePopup = nullptr;
    // The user's own panel opens the quick chat; the others' open the emoticons for their player.
    rt::GameObject* chatBtn = nullptr;
    rt::GameObject* emotionBtn = nullptr;
    rt::Color defaultCautionColor{1, 1, 1, 1};
    rt::Color cautionColor{1, 1, 1, 1};
    int cautionCount = 5;

    static constexpr float TalkBalloonSec = 2.f;

    void Build(const PanelLayout& layout);
    void SetUI(Player* player) override;
    void UpdateUI() override;
    void InitUI();
    void SetCaution(int value);
    // The server's count of the time-outs the seat may still have: the marks and the words.
    void SetChancesLeft(int remainPoint);
    void SetProgress(float value);
    void ChangeChancePrice(int price);
    void SetTalkBalloon(int quickChatIndex);
    void OnClick_ChatBtn();
    void OnClick_Chance();
    void OnClick_Profile();
    void OnClick_EmotionPopup();

protected:
    void Update() override;
};
