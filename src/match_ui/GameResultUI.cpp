#include "match_ui/GameResultUI.h"

#include <string>

#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/SoundManager.h"
#include "shell/StringUtil.h"
#include "shell/Table_Picture.h"
#include "shell/Util.h"

void GameResultUI::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame =
        ui::MakePopupFrame(&root, "Frame", ui::Txt("Result_Title", "Match Results"), CardHeight, nullptr);
    rt::GameObject* card = frame.card;
    // Top to bottom, each clear of the next: the headline a margin under the title bar, the rank
    // badge, the player, the coins, the button.
    headline = ui::Text(card, "Headline", "", 0, -250, 560, 60, ui::text::Large, ui::color::Navy);
    rankBGTex = ui::Box(card, "RankBG", "", 0, -118, 180, 180);
    rankLabel = ui::Text(card, "RankLabel", "", 0, -112, 120, 80, ui::text::Large, ui::color::Navy);
    profileTex = ui::Box(card, "Profile", "", -190, 40, 96, 96);
    nickLabel =
        ui::Text(card, "Nick", "", 40, 40, 360, 60, ui::text::Title, ui::color::Navy, rt::TextAlign::Left);
    ui::Box(card, "CoinIcon", "Coin", -170, 136, 44, 44);
    goldLabel =
        ui::Text(card, "Gold", "", 40, 136, 320, 50, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);
    ui::MakeButton(card, "BtnOK", ui::Txt("Result_ToLobby", "Lobby"), 0, 290, 320, 88, [this] {
        OnClick_OK();
    })->SetDefault(true);
    root.SetActive(false);
}

void GameResultUI::SetData() {
    IngameUIHandler* screen = IngameUIHandler::Get();
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    if (screen && me) finishData = screen->GetSeatResult(*me);
    profileTex->SetSpriteName("");
    if (me) {
        profileTex->SetSpriteName(ui::SeatPicture(*me));
        ui::SetFittedName(nickLabel, ui::SeatName(*me), ui::text::Title, ui::text::Body);
    }
    const int rank = finishData.rank;
    rankBGTex->SetSpriteName(
        StringUtil::Format("Texture/UI_Texture/RankBG_0{0}", rank == 1 || rank == 2 ? rank : 3));
    rankLabel->SetText(std::to_string(rank));
    headline->SetText(rank == 1 ? ui::Txt("Result_Win", "You win!")
                                : ui::Txt("Result_Lose", "Better luck next time!"));
    goldLabel->SetText(
        StringUtil::Format(ui::Txt("Multi_0041", "Coins won: {0}"), finishData.iRewardGameMoney));
}

void GameResultUI::Show() {
    SetData();
    MatchPopup::Open(*this);
    if (SoundManager* sound = SoundManager::Get()) sound->PlayEffectSound(EFFECTSOUND_TYPE::CONGRATULATION);
}

void GameResultUI::Hide() {
    MatchPopup::Close(*this);
}

// The popup is closed first, because ExcuteGoToLobby may open another popup or change the scene.
void GameResultUI::OnClick_OK() {
    Hide();
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->ExcuteGoToLobby();
}
