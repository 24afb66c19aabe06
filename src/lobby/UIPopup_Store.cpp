/*
 * Builds a store with two tabs that share one layout and lets the player switch between them or
 * start a free video. BuildTab makes either tab from a single flag, and ShowTab keeps the visible
 * page and the look of both toggles in step. The video buttons close the store before the video is
 * asked for. SetDirty only marks the tabs; the redraw is left to them.
 */
#include "lobby/UIPopup_Store.h"

#include "lobby/LobbyUI.h"
#include "lobby/RewardVideo.h"
#include "lobby/UIStore_Tab.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/GameObject.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UILocalizeText.h"

namespace {

// The crystal flag picks the object name, icon, caption and click target; sizes and positions are
// the same for both tabs. The button's closure keeps the popup pointer, so the popup must exist
// before its tabs are built.
UIStore_Tab* BuildTab(rt::GameObject* card, bool crystal, UIPopup_Store* popup) {
    rt::GameObject* root = ui::Node(card, crystal ? "TabCrystal" : "TabCoins", 0, 60);
    auto* tab = root->AddComponent<UIStore_Tab>();
    tab->m_isCrystal = crystal;
    ui::Box(root, "Panel", ui::sprite::Panel, 0, 0, 560, 420, ui::color::White);
    ui::Box(root, "Icon", crystal ? "Crystal" : "Coin", 0, -110, 140, 140);
    lobbyui::LText(root, "Caption", crystal ? "Store_FreeCrystal" : "Store_FreeCoin",
                   crystal ? "Watch a video for free crystals" : "Watch a video for free coins", 0, 10, 520,
                   44, ui::text::Body, ui::color::Navy);
    rt::Button* get = lobbyui::LButton(
        root, "BtnGetFree", "Store_Watch", "Watch video", 0, 110, 300, 96,
        [popup, crystal] { crystal ? popup->OnClick_GetFreeCrystal() : popup->OnClick_GetFreeCoin(); });
    ui::Box(&get->GetGameObject(), "Video", "Video", -110, 0, 44, 44);
    rt::GameObject* badge = ui::Node(&get->GetGameObject(), "Badge", 140, -42);
    ui::Box(badge, "Back", ui::sprite::Button, 0, 0, 44, 36, ui::color::Danger);
    tab->m_adsEnableCountLabel =
        ui::Text(badge, "Count", "0", 0, 0, 44, 32, ui::text::Small, ui::color::White);
    // The cover: the button dimmed and a line saying why; it swallows the taps.
    rt::GameObject* cover = ui::Node(root, "Cover", 0, 110, 320, 110);
    // The button with an empty handler is what takes the taps; without it the dimmed box would be
    // only a picture.
    ui::Box(cover, "Dim", ui::sprite::Button, 0, 0, 320, 110, rt::Color{0.85f, 0.85f, 0.85f, 0.92f})
        ->GetGameObject()
        .AddComponent<rt::Button>([] {});
    lobbyui::LText(cover, "Text", "Store_NoneLeft", "None left today", 0, 0, 300, 40, ui::text::Body,
                   ui::color::Secondary);
    // Holds the cover, not the video button, and does so in the crystal tab as well despite the
    // field's name.
    tab->m_adsGetCoin = cover;
    return tab;
}

}  // namespace

UIPopup_Store* UIPopup_Store::Create(PopupLayer& layer) {
    UIPopup_Store* popup = nullptr;
    ui::PopupFrame frame = lobbyui::Frame(layer.root, "UIPopup_Store", "Store_Title", "Store", 760, [] {});
    popup = frame.root->AddComponent<UIPopup_Store>();
    // Replaces the empty handler given to the frame, which had to be built before there was a
    // popup to call.
    frame.close->SetOnClick([popup] { popup->OnClick_Close(); });
    popup->m_tabCoins = lobbyui::LToggle(frame.card, "TabBtnCoins", "Store_Coins", "Coins", -140, -240, 260,
                                         80, [popup] { popup->OnClick_Coins(); });
    popup->m_tabCrystal = lobbyui::LToggle(frame.card, "TabBtnCrystal", "Store_Crystals", "Crystals", 140,
                                           -240, 260, 80, [popup] { popup->OnClick_Crystal(); });
    popup->m_storeCoins = BuildTab(frame.card, false, popup);
    popup->m_storeCrystal = BuildTab(frame.card, true, popup);
    // Has to follow both toggles and both tabs, because ShowTab uses their pointers without a null
    // check.
    popup->ShowTab(false);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// Shows one page and, for each toggle, exactly one of its on and off looks. It is called only from
// Create and the two tab clicks, so the last chosen tab is kept when the store is opened again.
void UIPopup_Store::ShowTab(bool crystal) {
    Util::SetActiveObject(&m_storeCoins->GetGameObject(), !crystal);
    Util::SetActiveObject(&m_storeCrystal->GetGameObject(), crystal);
    Util::SetActiveObject(ui::ToggleOn(m_tabCoins), !crystal);
    Util::SetActiveObject(ui::ToggleOff(m_tabCoins), crystal);
    Util::SetActiveObject(ui::ToggleOn(m_tabCrystal), crystal);
    Util::SetActiveObject(ui::ToggleOff(m_tabCrystal), !crystal);
}

void UIPopup_Store::OnClick_Coins() {
    // A tap on the tab already shown changes nothing.
    if (m_storeCoins->GetGameObject().ActiveSelf()) return;
    ShowTab(false);
}

void UIPopup_Store::OnClick_Crystal() {
    if (m_storeCrystal->GetGameObject().ActiveSelf()) return;
    ShowTab(true);
}

void UIPopup_Store::OnClick_GetFreeCoin() {
    lobbyui::Close(POPUP_TYPE::STORE);
    RewardVideo::ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
}

void UIPopup_Store::OnClick_GetFreeCrystal() {
    lobbyui::Close(POPUP_TYPE::STORE);
    RewardVideo::ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL);
}

void UIPopup_Store::OnClick_Close() {
    lobbyui::Close(POPUP_TYPE::STORE);
}

// Marks both tabs, not just the visible one, since the player may switch to the other later. The
// null checks allow a call before the tabs are built.
void UIPopup_Store::SetDirty() {
    if (m_storeCoins) m_storeCoins->m_dirtyInfo = true;
    if (m_storeCrystal) m_storeCrystal->m_dirtyInfo = true;
}
