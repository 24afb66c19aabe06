#include "lobby/UIPopup_Statistics.h"

#include "lobby/LobbyUI.h"
#include "runtime/GameObject.h"
#include "runtime/ProgressBar.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "ui/PopupLayer.h"

namespace {

// Builds a left-aligned title and a right-aligned value on the same height, and returns only the
// value label, as the title needs no later change. The title object is named after the value, so
// "Level" gets "LevelTitle" beside it.
rt::Label* Row(rt::GameObject* card, const std::string& name, std::string_view key, std::string_view fallback,
               float y) {
    lobbyui::LText(card, name + "Title", key, fallback, -120, y, 320, 44, ui::text::Body, ui::color::Navy,
                   rt::TextAlign::Left);
    return ui::Text(card, name, "0", 200, y, 160, 44, ui::text::Body, ui::color::Navy, rt::TextAlign::Right);
}

}  // namespace

UIPopup_Statistics* UIPopup_Statistics::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_Statistics", "Stats_Title", "Statistics", 960, [] {});
    auto* popup = frame.root->AddComponent<UIPopup_Statistics>();
    frame.close->SetOnClick([popup] { popup->OnClick_Back(); });
    rt::GameObject* card = frame.card;
    ui::Box(card, "ProfileBack", ui::sprite::Panel, 0, -300, 580, 150, ui::color::White);
    popup->m_myPlayer = PlayerSlotInfo::Build(card, -200, -300, 110, 330, ui::color::Navy);
    // The nickname in the upper half beside the picture, the coins in the lower.
    if (rt::Label* name = popup->m_myPlayer.m_nickName.Get()) {
        rt::GameObject& o = name->GetGameObject();
        o.SetLocalPosition(o.LocalPosition().x, -22);
    }
    lobbyui::LButton(
        card, "BtnEditProfile", "Stats_Edit", "Edit", 220, -265, 110, 56,
        [popup] { popup->OnClick_EditProfile(); }, ui::ButtonStyle::Secondary);
    // The coins under the nickname, on its left edge.
    ui::Box(card, "CoinIcon", "Coin", -111, -262, 32, 32);
    popup->m_goldCount = ui::Text(card, "GoldCount", "0", 1, -262, 180, 40, ui::text::Body, ui::color::Navy,
                                  rt::TextAlign::Left);

    popup->m_level = Row(card, "Level", "Stats_Level", "Level", -170);
    rt::GameObject* bar = ui::Node(card, "ExpBar", 0, -110, 560, 30);
    popup->m_expBar = bar->AddComponent<rt::ProgressBar>("bar_bg", "bar_fg");
    popup->m_expBar->SetForegroundColor(ui::color::Primary);
    popup->m_exp = ui::Text(card, "Exp", "", 0, -70, 560, 36, ui::text::Small, ui::color::Secondary);

    lobbyui::LText(card, "VsComputer", "Stats_VsComputer", "Against the computer", 0, 10, 560, 44,
                   ui::text::Title, ui::color::Navy);
    popup->m_vsComputerWin = Row(card, "VsComputerWin", "Stats_Win", "Won", 70);
    popup->m_vsComputerLose = Row(card, "VsComputerLose", "Stats_Lose", "Lost", 120);
    lobbyui::LText(card, "VsMulti", "Stats_VsMulti", "Online", 0, 200, 560, 44, ui::text::Title,
                   ui::color::Navy);
    popup->m_vsMultiWin = Row(card, "VsMultiWin", "Stats_Win", "Won", 260);
    popup->m_vsMultiLose = Row(card, "VsMultiLose", "Stats_Lose", "Lost", 310);
    rt::Button* back = lobbyui::LButton(card, "BtnBack", "Common_OK", "OK", 0, 400, 300, 88,
                                        [popup] { popup->OnClick_Back(); });
    back->SetDefault(true);
    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

void UIPopup_Statistics::Start() {
    // A new picture or profile arrives while the popup is open: it redraws on its next frame.
    if (MainUserDataInfo* user = MainUserDataInfo::Get())
        m_observer = user->AddObserver({[this] { m_dirty = true; }, [this] { m_dirty = true; }});
}

// The observer's callbacks capture this, so they must not outlive the popup. An id of 0 means
// Start registered nothing, and the user model may already be gone here.
void UIPopup_Statistics::OnDestroy() {
    if (MainUserDataInfo* user = MainUserDataInfo::Get(); user && m_observer)
        user->RemoveObserver(m_observer);
}

void UIPopup_Statistics::Update() {
    if (!m_dirty) return;
    // Cleared before the redraw, so a notification raised during it is kept for the next frame.
    // Several notifications before one Update cost a single redraw.
    m_dirty = false;
    RefreshPlayerInfo();
}

void UIPopup_Statistics::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    // Redraws at once instead of setting m_dirty, so opening shows current values even if no
    // notification has come.
    RefreshPlayerInfo();
}

// Copies the model into the slot and the labels. Without a user model it returns early and leaves
// the previous texts standing.
void UIPopup_Statistics::RefreshPlayerInfo() {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    const USER_BASIC_INFO& b = user->m_basicInfo;
    // The slot takes a USER_INFO_RECORD, while the model holds a USER_BASIC_INFO, so the shared
    // fields are copied one by one. A field the slot should newly show has to be added here too.
    USER_INFO_RECORD me;
    me.iUid = b.iUid;
    me.szNickname = b.szNickname;
    me.szNationCode = b.szNationCode;
    me.szPicUrl = b.szPicUrl;
    me.bAvatarIcon = b.bAvatarIcon;
    me.iLevel = static_cast<std::int16_t>(b.iLevel);
    me.iGameMoney = b.iGameMoney;
    me.iCash = b.iCash;
    m_myPlayer.SetInfo(me);
    if (m_goldCount) m_goldCount->SetText(StringUtil::Format(StringConst::MONEY_FORMAT, b.iGameMoney));
    if (m_level) m_level->SetText(std::to_string(b.iLevel));
    // The AI counters feed the rows against the computer; the two without that suffix feed the
    // online rows.
    if (m_vsComputerWin) m_vsComputerWin->SetText(std::to_string(user->iWinCountAI));
    if (m_vsComputerLose) m_vsComputerLose->SetText(std::to_string(user->iLoseCountAI));
    if (m_vsMultiWin) m_vsMultiWin->SetText(std::to_string(user->iWinCount));
    if (m_vsMultiLose) m_vsMultiLose->SetText(std::to_string(user->iLoseCount));
    if (m_exp) m_exp->SetText(StringUtil::Format("{0}/{1}", user->m_exp, user->m_expMaxThisLevel));
    // No span known yet (0): the bar shows empty rather than full.
    if (m_expBar)
        m_expBar->SetValue(user->m_expMaxThisLevel > 0 ? float(user->m_exp) / float(user->m_expMaxThisLevel)
                                                       : 0.f);
}

void UIPopup_Statistics::OnClick_EditProfile() {
    lobbyui::Open(POPUP_TYPE::SET_PROFILE);
}

void UIPopup_Statistics::OnClick_Back() {
    lobbyui::Close(POPUP_TYPE::STATISTICS);
}
