#include "match_ui/OnlinePlayerUI.h"

#include <algorithm>
#include <string>

#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/ChanceUI.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "shell/LocalizeManager.h"
#include "shell/StringUtil.h"
#include "shell/Table_Country.h"
#include "shell/Table_Picture.h"
#include "shell/Table_QuickChat.h"
#include "shell/Util.h"

void OnlinePlayerUI::Build(const PanelLayout& layout) {
    // Top to bottom: time-out marks, name (with the chance button at its right end in the
    // POPULAR mode), coins, auto button, timer bar; none touches the next.
    BuildFrame(&GetGameObject(), layout, NameY, 36);
    // The whole panel opens the player's profile; the buttons on it lie above this.
    ui::Node(parent, "ProfileTap", 0, 0, layout.width, layout.height)->AddComponent<rt::Button>([this] {
        OnClick_Profile();
    });
    parent->Find("ProfileTap")->SetSiblingIndex(2);
    const float tx = layout.TokenX();
    profileTex = ui::Box(parent, "Profile", "", tx, -12, 70, 70);
    countryTex = ui::Box(parent, "Flag", "", tx + 24, 22, 34, 22);
    levelLabel = ui::Text(parent, "Level", "", tx, 46, 80, 26, ui::text::Small, ui::color::Gold);
    coinLabel = ui::Text(parent, "Coins", "", layout.ContentX(), -4, layout.ContentWidth(), 26,
                         ui::text::Small, ui::color::Gold);
    timeProgress = ui::Node(parent, "TimeBar", 0, layout.height / 2 - 8, layout.width - 24, 10)
                       ->AddComponent<rt::ProgressBar>("Bar", "Bar");
    timeProgress->SetColor(rt::Color{0, 0, 0, 0.35f});
    timeProgress->SetForegroundColor(ui::color::Gold);
    for (int i = 0; i < 5; ++i) {
        cautionSpriteArr.push_back(ui::Box(parent, "Caution" + std::to_string(i), "Circle",
                                           layout.ContentX() - 40 + float(i) * 20, -layout.height / 2 + 12,
                                           12, 12));
    }
    // Once the server has counted a time-out, the words take the marks' place.
    chancesLabel = ui::Text(parent, "ChancesLeft", "", 0, -layout.height / 2 + 12, layout.width - 40, 22,
                            ui::text::Small, ui::color::White);
    talkBalloon = ui::Node(parent, "TalkBalloon", layout.ContentX(), -layout.height / 2 - 40, 260, 56);
    ui::Box(talkBalloon, "BG", "Panel", 0, 0, 260, 56, ui::color::White);
    talkBalloonLabel = ui::Text(talkBalloon, "Label", "", 0, 0, 240, 50, ui::text::Small, ui::color::Navy);
    talkBalloon->SetActive(false);
    chanceBtn = &ui::MakeButton(
                     parent, "BtnChance", "", layout.ContentX() + layout.ContentWidth() / 2 - ChanceWidth / 2,
                     NameY, ChanceWidth, NameHeight, [this] { OnClick_Chance(); }, ui::ButtonStyle::Secondary)
                     ->GetGameObject();
    chancePriceLabel = ui::ButtonLabel(chanceBtn->GetComponent<rt::Button>());
    chancePriceLabel->SetFontSize(ui::text::Small);
    chanceBtn->SetActive(false);
    const float tapY = -layout.height / 2 - 24;
    chatBtn = &ui::MakeButton(
                   parent, "BtnChat", ui::Txt("Ingame_Chat", "Chat"), tx, tapY, 96, 40,
                   [this] { OnClick_ChatBtn(); }, ui::ButtonStyle::Secondary)
                   ->GetGameObject();
    ui::ButtonLabel(chatBtn->GetComponent<rt::Button>())->SetFontSize(ui::text::Small);
    emotionBtn = &ui::MakeButton(
                      parent, "BtnEmotion", "\u263A", tx, tapY, 56, 40, [this] { OnClick_EmotionPopup(); },
                      ui::ButtonStyle::Secondary)
                      ->GetGameObject();
    chatBtn->SetActive(false);
    emotionBtn->SetActive(false);
}

// The player is stored first because InitUI reads it for the flag and the picture. A null or
// unplayed seat hides the panel and leaves the remaining widgets as they were.
void OnlinePlayerUI::SetUI(Player* player) {
    targetPlayer = player;
    if (!player || !player->isPlayed()) {
        Util::SetActiveObject(parent, false);
        return;
    }
    Util::SetActiveObject(parent, true);
    // The popup is attached from outside after Build, so each use of it in this class tests for
    // null.
    if (chancePopup) chancePopup->SetData(player);
    const bool mine = PlayerController::Exists() && player == PlayerController::Get().Me();
    Util::SetActiveObject(chatBtn, mine);
    Util::SetActiveObject(emotionBtn, !mine);
    InitUI();
    PlayerUI::SetUI(player);
}

void OnlinePlayerUI::InitUI() {
    SetCaution(cautionCount);
    if (chancesLabel) chancesLabel->SetText("");
    for (rt::Sprite* mark : cautionSpriteArr) Util::SetActiveObject(&mark->GetGameObject(), true);
    SetProgress(1);
    SetProgress(0);
    const bool popular = RoomManager::Get().RoomGameMode() == MULTI_GAMEMODE::POPULAR;
    Util::SetActiveObject(chanceBtn, popular);
    // The name gives the chance button its place in the mode that has one.
    const float room = popular ? ChanceWidth + 6 : 0;
    nameLabel->GetGameObject().SetLocalPosition(m_layout.ContentX() - room / 2, NameY);
    nameLabel->GetGameObject().SetSize(m_layout.ContentWidth() - room, NameHeight);
    if (!targetPlayer) return;
    if (const Table_Country* countries = Table_Country::Get()) {
        if (const auto* info = countries->GetCountryInfo(targetPlayer->nationCode))
            countryTex->SetSpriteName(info->GetCountryFlag());
    }
    if (const Table_Picture* pictures = Table_Picture::Get()) {
        if (const auto* info = pictures->GetPictureInfo(targetPlayer->avatarIcon))
            profileTex->SetSpriteName(info->GetPicture());
    }
}

// Reads the name, coins and level from the bound player anew, so it has to be called after any of
// them changes; the panel does not watch the player.
void OnlinePlayerUI::UpdateUI() {
    if (!targetPlayer) return;
    ui::SetFittedName(nameLabel, ui::SeatName(*targetPlayer), ui::text::Body, ui::text::Small);
    coinLabel->SetText(ui::Money(targetPlayer->gameMoney));
    levelLabel->SetText(StringUtil::Format(ui::Txt("Common_Level", "Lv. {0}"), targetPlayer->level));
}

void OnlinePlayerUI::SetCaution(int value) {
    cautionCount = value - 1;
    for (std::size_t i = 0; i < cautionSpriteArr.size(); ++i)
        cautionSpriteArr[i]->SetColor(static_cast<int>(i) > cautionCount ? cautionColor
                                                                         : defaultCautionColor);
}

void OnlinePlayerUI::SetChancesLeft(int remainPoint) {
    SetCaution(remainPoint);
    if (!chancesLabel) return;
    for (rt::Sprite* mark : cautionSpriteArr) Util::SetActiveObject(&mark->GetGameObject(), false);
    chancesLabel->SetText(remainPoint == 1
                              ? ui::Txt("Ingame_LastChance", "Last chance!")
                              : StringUtil::Format(ui::Txt("Ingame_ChancesLeft", "{0} chances left"),
                                                   std::max(0, remainPoint)));
    chancesLabel->SetColor(remainPoint <= 1 ? ui::color::Danger : ui::color::White);
}

void OnlinePlayerUI::SetProgress(float value) {
    if (timeProgress) timeProgress->SetValue(value);
}

void OnlinePlayerUI::ChangeChancePrice(int price) {
    // -1: no chance this turn; a later turn's price brings the button back in the mode that has it.
    if (price == -1) {
        Util::SetActiveObject(chanceBtn, false);
        if (chancePopup) chancePopup->Close();
        return;
    }
    Util::SetActiveObject(chanceBtn, RoomManager::Get().RoomGameMode() == MULTI_GAMEMODE::POPULAR);
    if (chancePriceLabel) chancePriceLabel->SetText(StringUtil::Format("x{0}", price));
    if (chancePopup) chancePopup->SetPrice(price);
}

// The table gives a text key, which also serves as the fallback text when it has no translation. A
// new message during an earlier one replaces the text and restarts the full time.
void OnlinePlayerUI::SetTalkBalloon(int quickChatIndex) {
    std::string key;
    if (const Table_QuickChat* chat = Table_QuickChat::Get()) key = chat->GetValue(quickChatIndex);
    talkBalloonLabel->SetText(ui::Txt(key, key));
    talkBalloonActiveSec = TalkBalloonSec;
    Util::SetActiveObject(talkBalloon, true);
}

// A value of 0 or less means no balloon is running. With 0.01 s left and a frame of 0.016 s the
// time drops to -0.006, the balloon is hidden in that frame, and later frames return at once.
void OnlinePlayerUI::Update() {
    if (talkBalloonActiveSec <= 0) return;
    talkBalloonActiveSec -= GetRuntime().DeltaTime();
    if (talkBalloonActiveSec <= 0) Util::SetActiveObject(talkBalloon, false);
}

void OnlinePlayerUI::OnClick_ChatBtn() {
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->ShowQuickChatUI();
}

void OnlinePlayerUI::OnClick_Chance() {
    if (chancePopup) chancePopup->Show();
}

void OnlinePlayerUI::OnClick_Profile() {
    // The user's own panel opens no profile, although the tap area lies on it too.
    if (!targetPlayer || targetPlayer == PlayerController::Get().Me()) return;
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->ShowProfilePopup(targetPlayer);
}

void OnlinePlayerUI::OnClick_EmotionPopup() {
    if (!targetPlayer) return;
    // Hands over the user id and not the player, so the emotion popup is aimed at whoever is bound
    // at the moment of the click.
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->ShowEmotionPopup(targetPlayer->userId);
}
