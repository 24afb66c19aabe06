#include "match_ui/UIPopup_SetPlayer_Local.h"

#include "match_ui/MatchUIBuilder.h"
#include "match_ui/OfflineMatch.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {
// The centre of row k is RowTop + k * RowStep: the first of the six rows is at -250, the last at
// 250.
constexpr float RowTop = -250;
constexpr float RowStep = 100;
}  // namespace

UIPopup_SetPlayer_Local* UIPopup_SetPlayer_Local::Create(PopupLayer& layer) {
    ui::PopupFrame frame = ui::MakePopupFrame(layer.root, "UIPopup_SetPlayer_Local",
                                              ui::Key("Popup_SetPlayerLocal", "Players"), 1000, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_SetPlayer_Local>();
    frame.close->SetOnClick([popup] { popup->OnClick_Back(); });
    rt::GameObject* card = frame.card;

    for (int count = 2; count <= 6; ++count) {
        const std::string name = std::to_string(count) + "P";
        rt::Button* tab =
            ui::MakeToggle(card, name, ui::Key("Common_" + name, name), -240 + float(count - 2) * 120, -370,
                           104, 72, [popup, name] { popup->OnClick_PlayerCountTab(name); });
        popup->tabOnList.push_back(ui::ToggleOn(tab));
        popup->tabOffList.push_back(ui::ToggleOff(tab));
    }
    for (int k = 0; k < 6; ++k) {
        rt::GameObject* row =
            ui::Node(card, "Slot_" + std::to_string(k + 1), 0, RowTop + float(k) * RowStep, 560, 88);
        rt::Sprite* bottom =
            ui::Box(row, "MarkerBG", StringUtil::Format("MarkerBG_0{0}", k + 1), -240, 4, 72, 72);
        rt::Sprite* top = ui::Box(row, "Marker", StringUtil::Format("Marker_0{0}", k + 1), -240, 0, 58, 58);
        popup->inputList.push_back(ui::MakeInputField(row, "Name", "", 50, 0, 460, 76));
        if (k == 1) {
            popup->secondPlayerSpriteTop = top;
            popup->secondPlayerSpriteBottom = bottom;
        }
        if (k >= 1) popup->slotList.push_back(row);
    }
    ui::MakeButton(
        card, "BtnLoadGame", ui::Key("Popup_LoadGame", "Saved Games"), -150, 400, 260, 88,
        [popup] { popup->OnClick_LoadGame(); }, ui::ButtonStyle::Secondary);
    ui::MakeButton(card, "BtnContinue", ui::Key("Common_Start", "Start"), 150, 400, 260, 88, [popup] {
        popup->OnClick_Continue();
    })->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_SetPlayer_Local::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    playerCount = 4;
    ResetLabel();
    SetUI();
}

void UIPopup_SetPlayer_Local::ResetLabel() {
    for (std::size_t k = 0; k < inputList.size() && k < defaultNameList.size(); ++k)
        inputList[k]->SetText(defaultNameList[k]);
}

void UIPopup_SetPlayer_Local::SetUI() {
    // slotList starts with the second player, hence the minus one: with 3 players entries 0 and 1
    // are shown, which are rows 2 and 3.
    for (std::size_t k = 0; k < slotList.size(); ++k)
        Util::SetActiveObject(slotList[k], int(k) < playerCount - 1);
    // Two players sit opposite each other: the second takes the third colour.
    const int second = playerCount == 2 ? 3 : 2;
    // Set at each count and not just for two, so that leaving 2P puts the second colour back.
    if (secondPlayerSpriteTop)
        secondPlayerSpriteTop->SetSpriteName(StringUtil::Format("Marker_0{0}", second));
    if (secondPlayerSpriteBottom)
        secondPlayerSpriteBottom->SetSpriteName(StringUtil::Format("MarkerBG_0{0}", second));
    // The tab lit before is put back first, while the two pointers still name it.
    Util::SetActiveObject(activeOnTab, false);
    Util::SetActiveObject(deactiveOffTab, true);
    const std::size_t tab = static_cast<std::size_t>(playerCount - 2);
    if (tab < tabOnList.size()) {
        activeOnTab = tabOnList[tab];
        deactiveOffTab = tabOffList[tab];
        Util::SetActiveObject(activeOnTab, true);
        Util::SetActiveObject(deactiveOffTab, false);
    }
}

std::vector<USER_INFO_RECORD> UIPopup_SetPlayer_Local::MakeUserInfo() const {
    std::vector<USER_INFO_RECORD> records;
    // Only the visible rows count: 3 players give iUid 0, 1 and 2, with the nicknames as they
    // stand in the fields, even if empty.
    for (int k = 0; k < playerCount && k < int(inputList.size()); ++k) {
        USER_INFO_RECORD r;
        r.iUid = k;
        r.szNickname = inputList[std::size_t(k)]->Text();
        records.push_back(r);
    }
    return records;
}

void UIPopup_SetPlayer_Local::OnClick_PlayerCountTab(const std::string& name) {
    // Takes just 2P to 6P, which keeps the count within the six rows; the digit then becomes a
    // number, '4' - '0' giving 4.
    if (name.size() != 2 || name[1] != 'P' || name[0] < '2' || name[0] > '6') return;
    playerCount = name[0] - '0';
    SetUI();
}

void UIPopup_SetPlayer_Local::OnClick_Continue() {
    // Copied out of the input fields before the popup closes.
    const std::vector<USER_INFO_RECORD> players = MakeUserInfo();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SETPLAYER_LOCAL);
    OfflineMatch::StartLocal(players);
}

void UIPopup_SetPlayer_Local::OnClick_Back() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SETPLAYER_LOCAL);
}

void UIPopup_SetPlayer_Local::OnClick_LoadGame() {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(POPUP_TYPE::LOADGAME_LOCAL);
}
