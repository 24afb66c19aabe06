#include "match_ui/IngameProfileUI.h"

#include <string>

#include "engine/Player.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchServer.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/Table_Country.h"
#include "shell/Table_Picture.h"
#include "shell/Util.h"

void IngameProfileUI::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame = ui::MakePopupFrame(&root, "Frame", ui::Txt("Popup_Profile", "Profile"), 640,
                                              [this] { OnClick_Close(); });
    rt::GameObject* card = frame.card;
    profileTex = ui::Box(card, "Profile", "", -200, -160, 150, 150);
    countryTex = ui::Box(card, "Flag", "", -150, -100, 60, 40);
    nameLabel =
        ui::Text(card, "Name", "", 80, -190, 380, 50, ui::text::Title, ui::color::Navy, rt::TextAlign::Left);
    ui::Box(card, "CoinIcon", "Coin", -90, -130, 40, 40);
    coinLabel =
        ui::Text(card, "Coins", "", 90, -130, 300, 40, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);
    // Builds one statistics row. The label pointers are passed by reference, so each call fills in
    // the two members that SetData writes to.
    const auto row = [&](const std::string& name, const std::string& title, float y, rt::Label*& win,
                         rt::Label*& lose) {
        ui::Box(card, name + "BG", "Panel", 0, y, 560, 84, rt::Color{0.9f, 0.86f, 0.77f, 1});
        ui::Text(card, name + "Title", title, -150, y, 240, 60, ui::text::Body, ui::color::Navy,
                 rt::TextAlign::Left);
        win = ui::Text(card, name + "Win", "", 80, y, 150, 60, ui::text::Body, ui::color::Primary);
        lose = ui::Text(card, name + "Lose", "", 210, y, 150, 60, ui::text::Body, ui::color::Danger);
    };
    row("Com", ui::Txt("Stat_Computer", "vs Computer"), 10, vsComWinLabel, vsComLoseLabel);
    row("Multi", ui::Txt("Stat_Online", "Online"), 110, vsMultiWinLabel, vsMulitLoseLabel);
    ui::MakeButton(card, "BtnAdd", ui::Txt("Buddy_Add", "Add Buddy"), 0, 240, 320, 88, [this] {
        OnClick_Add();
    })->SetDefault(true);
    root.SetActive(false);
}

void IngameProfileUI::SetData(Player* target) {
    player = target;
    if (!player) return;
    ui::SetFittedName(nameLabel, ui::SeatName(*player), ui::text::Title, ui::text::Body);
    coinLabel->SetText(ui::Money(player->gameMoney));
    const std::string wins = ui::Txt("Stat_Wins", "Wins");
    const std::string losses = ui::Txt("Stat_Losses", "Losses");
    vsComWinLabel->SetText(wins + " " + std::to_string(player->winCountAi));
    vsComLoseLabel->SetText(losses + " " + std::to_string(player->loseCountAi));
    vsMultiWinLabel->SetText(wins + " " + std::to_string(player->winCount));
    vsMulitLoseLabel->SetText(losses + " " + std::to_string(player->loseCount));
    countryTex->SetSpriteName("");
    profileTex->SetSpriteName("");
    if (const Table_Country* countries = Table_Country::Get())
        if (const auto* info = countries->GetCountryInfo(player->nationCode))
            countryTex->SetSpriteName(info->GetCountryFlag());
    profileTex->SetSpriteName(ui::SeatPicture(*player));
}

void IngameProfileUI::Show() {
    MatchPopup::Open(*this);
}

void IngameProfileUI::OnClick_Close() {
    MatchPopup::Close(*this);
}

// Closes without waiting for the server's answer, and also closes when no player is set.
void IngameProfileUI::OnClick_Add() {
    if (player) MatchServer::Get().BuddyRequest(player->userId);
    OnClick_Close();
}
