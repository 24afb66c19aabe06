#include "lobby/UIPopup_SetProfile.h"

#include <algorithm>
#include <cctype>

#include "lobby/LobbyUI.h"
#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "runtime/GameObject.h"
#include "runtime/InputField.h"

#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "shell/Table_Country.h"
#include "shell/Table_Picture.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

constexpr const char* NicknameRulesFallback = "2 to 12 characters: letters, digits, _, - or Hangul.";

std::string FlagSprite(const std::string& code) {
    return "Flag_" + code;
}
std::string PictureSprite(int index) {
    return StringUtil::Format("ProfilePic_{0,0:00}", index);
}

// Returns void so that a failed check can show its message and leave the caller in one return
// statement. Without a message box the check still stops the caller, just silently.
void ErrorBox(std::string_view key, std::string_view fallback) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(ui::Txt("Error", "Error"), ui::Txt(key, fallback));
}

// Falls back in two steps: an unknown code or a missing table gives the prompt to choose a
// country, while a known country with an empty name gives its code.
std::string CountryName(const std::string& code) {
    const Table_Country* table = Table_Country::Get();
    const Table_Country::CountryInfo* info = table ? table->GetCountryInfo(code) : nullptr;
    if (!info) return ui::Txt("Profile_SelectCountry", "Choose Your Country");
    const std::string name = info->GetCountryName();
    return name.empty() ? code : name;
}

}  // namespace

UIPopup_SetProfile* UIPopup_SetProfile::Create(PopupLayer& layer) {
    ui::PopupFrame frame =
        lobbyui::Frame(layer.root, "UIPopup_SetProfile", "Profile_Title", "Profile", 1000, nullptr);
    auto* popup = frame.root->AddComponent<UIPopup_SetProfile>();
    rt::GameObject* card = frame.card;

    lobbyui::LText(card, "NicknameTitle", "Profile_Nickname", "Nickname", 0, -395, 560, 44, ui::text::Body,
                   ui::color::Navy);
    popup->m_inputNickName = ui::MakeInputField(card, "InputNickname", "", 0, -340, 560, 80);
    popup->m_inputNickName->SetMaxLength(NicknameMaxChars);
    popup->m_inputNickName->SetPlaceholder(ui::Txt("Profile_NicknameHint", "Enter a nickname"));
    // The rules, shown while a nickname can still be chosen, before anything refuses one.
    popup->m_nicknameRules = &lobbyui::LText(card, "NicknameRules", "NickName_Rules", NicknameRulesFallback,
                                             0, -281, 620, 34, ui::text::Small, ui::color::Secondary)
                                  ->GetGameObject();

    lobbyui::LText(card, "CountryTitle", "Profile_Country", "Country", 0, -236, 560, 44, ui::text::Body,
                   ui::color::Navy);
    rt::Button* country = ui::MakeButton(
        card, "BtnCountry", "", 0, -165, 560, 96, [popup] { popup->OnClick_SelectFlag(); },
        ui::ButtonStyle::Secondary);
    popup->m_countryFlag = ui::Box(&country->GetGameObject(), "Flag", FlagSprite("UN"), -220, 0, 84, 56);
    popup->m_countryName = ui::ButtonLabel(country);

    lobbyui::LText(card, "PictureTitle", "Profile_Picture", "Picture", 0, -85, 560, 44, ui::text::Body,
                   ui::color::Navy);
    popup->m_picture = ui::Box(card, "Picture", PictureSprite(1), 0, 10, 130, 130);
    popup->BuildPictures(card);

    popup->m_backButton = &lobbyui::LButton(
                               card, "BtnBack", "Common_Back", "Back", -150, 420, 260, 88,
                               [popup] { popup->OnClick_Back(); }, ui::ButtonStyle::Secondary)
                               ->GetGameObject();
    rt::Button* go = lobbyui::LButton(card, "BtnContinue", "Profile_Continue", "Continue", 150, 420, 260, 88,
                                      [popup] { popup->OnClick_Continue(); });
    go->SetDefault(true);
    popup->m_continueButton = &go->GetGameObject();
    popup->BuildCountryPanel(card);

    frame.root->SetActive(false);
    layer.popups->AddPopup(popup);
    return popup;
}

// Lays out one button per built-in picture, eight to a row. Without the table there is no grid,
// and the preview alone shows the picture.
void UIPopup_SetProfile::BuildPictures(rt::GameObject* card) {
    const Table_Picture* table = Table_Picture::Get();
    if (!table) return;
    rt::GameObject* grid = ui::Node(card, "PictureGrid", 0, 240);
    int slot = 0;
    for (const Table_Picture::PictureInfo& info : table->GetPictureList()) {
        // Index 0 means no built-in picture in the check of OnClick_Continue, so such entries must
        // not be offered.
        if (info.Index <= 0) continue;
        // The position follows the count of placed pictures and not the table index, so skipped
        // entries leave no gap. The tenth one, slot 9, lands in column 1 of row 1: x = -245 + 70 =
        // -175 and y = -45 + 90 = 45.
        const float x = -245 + float(slot % 8) * 70;
        const float y = -45 + float(slot / 8) * 90;
        const int index = info.Index;
        rt::Button* b = ui::MakeButton(
            grid, "Picture_" + std::to_string(index), "", x, y, 66, 84,
            [this, index] { SelectPicture(static_cast<std::uint8_t>(index)); }, ui::ButtonStyle::Plain);
        ui::Box(&b->GetGameObject(), "Pic", PictureSprite(index), 0, -4, 60, 60);
        rt::GameObject* mark =
            &ui::Box(&b->GetGameObject(), "Mark", ui::sprite::Panel, 0, 36, 50, 6, ui::color::Primary)
                 ->GetGameObject();
        // The mark is stored with the table index, which Highlight compares with the draft.
        m_pictureMarks.emplace_back(index, mark);
        ++slot;
    }
}

// Creates a fixed set of slots once; ShowCountryPage refills them for each page instead of making
// new buttons. The slots form 4 columns and 6 rows, so the last one, k = 23, sits at x = 225, y =
// 250.
void UIPopup_SetProfile::BuildCountryPanel(rt::GameObject* card) {
    m_countryPanel = ui::Node(card, "CountryPanel");
    ui::Box(m_countryPanel, "Back", ui::sprite::Card, 0, 0, 640, 1000, ui::color::Cream);
    ui::Text(m_countryPanel, "Title", ui::Txt("Profile_SelectCountry", "Choose Your Country"), 0, -440, 560,
             50, ui::text::Title, ui::color::Navy);
    const Table_Country* table = Table_Country::Get();
    for (int k = 0; k < CountriesPerPage; ++k) {
        const float x = -225 + float(k % 4) * 150;
        const float y = -350 + float(k / 4) * 120;
        rt::Button* b = ui::MakeButton(
            m_countryPanel, "CountrySlot_" + std::to_string(k + 1), "", x, y, 140, 110,
            [this, k] {
                // The entry is worked out at the click, since the same slot stands for another
                // country on each page: slot 3 on page index 2 is entry 2 * 24 + 3 = 51. The bound
                // check covers a slot past the end of the list.
                const Table_Country* t = Table_Country::Get();
                const std::size_t at = std::size_t(m_countryPage * CountriesPerPage + k);
                if (t && at < t->GetCountryList().size())
                    SelectedCountry(t->GetCountryList()[at].CountryCode);
            },
            ui::ButtonStyle::Plain);
        ui::Box(&b->GetGameObject(), "Flag", FlagSprite("UN"), 0, -15, 84, 56);
        ui::Text(&b->GetGameObject(), "Name", "", 0, 35, 140, 30, ui::text::Small, ui::color::Navy);
        // Pushed in order of k, because ShowCountryPage finds slot k by its position in this list.
        m_countrySlots.push_back(&b->GetGameObject());
    }
    ui::MakeButton(
        m_countryPanel, "BtnPagePrev", "<", -200, 400, 140, 80,
        [this] { ShowCountryPage(m_countryPage - 1); }, ui::ButtonStyle::Secondary);
    m_pageLabel = ui::Text(m_countryPanel, "Page", "", 0, 400, 200, 50, ui::text::Body, ui::color::Navy);
    ui::MakeButton(
        m_countryPanel, "BtnPageNext", ">", 200, 400, 140, 80, [this] { ShowCountryPage(m_countryPage + 1); },
        ui::ButtonStyle::Secondary);
    (void)table;
    // The panel stays hidden until the country button opens it.
    m_countryPanel->SetActive(false);
}

// Fills the fixed slots with one page of the country table and hides those past its end. It needs
// the slots of BuildCountryPanel to be in place.
void UIPopup_SetProfile::ShowCountryPage(int page) {
    const Table_Country* table = Table_Country::Get();
    const int count = table ? int(table->GetCountryList().size()) : 0;
    // Rounds up: 50 countries give (50 + 23) / 24 = 3 pages, the last with 2 flags. An empty or
    // missing table still counts as one page, which keeps the clamp range below valid.
    const int pages = std::max(1, (count + CountriesPerPage - 1) / CountriesPerPage);
    m_countryPage = std::clamp(page, 0, pages - 1);
    for (int k = 0; k < CountriesPerPage; ++k) {
        const int at = m_countryPage * CountriesPerPage + k;
        rt::GameObject* slot = m_countrySlots[std::size_t(k)];
        Util::SetActiveObject(slot, at < count);
        // This also protects the table pointer: without a table the count is 0, so every slot is
        // skipped before the table is read.
        if (at >= count) continue;
        const Table_Country::CountryInfo& info = table->GetCountryList()[std::size_t(at)];
        // The child names Flag and Name must match those given in BuildCountryPanel, as the result
        // of Find is used unchecked.
        if (auto* flag = slot->Find("Flag")->GetComponent<rt::Sprite>())
            flag->SetSpriteName(FlagSprite(info.CountryCode));
        if (auto* name = slot->Find("Name")->GetComponent<rt::Label>())
            name->SetText(CountryName(info.CountryCode));
    }
    if (m_pageLabel) m_pageLabel->SetText(std::to_string(m_countryPage + 1) + " / " + std::to_string(pages));
}

bool UIPopup_SetProfile::IsValidNickname(std::string_view nickname) {
    int chars = 0;
    for (std::size_t at = 0; at < nickname.size();) {
        const unsigned char b = static_cast<unsigned char>(nickname[at]);
        if (b < 0x80) {
            if (!std::isalnum(b) && b != '_' && b != '-') return false;
            ++at;
        } else {
            // Only Hangul syllables, U+AC00 to U+D7A3: three bytes EA-ED.
            if (at + 3 > nickname.size() || b < 0xEA || b > 0xED) return false;
            const unsigned char b1 = static_cast<unsigned char>(nickname[at + 1]);
            const unsigned char b2 = static_cast<unsigned char>(nickname[at + 2]);
            if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
            const char32_t cp = char32_t(b & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | char32_t(b2 & 0x3F);
            if (cp < 0xAC00 || cp > 0xD7A3) return false;
            at += 3;
        }
        if (++chars > NicknameMaxChars) return false;
    }
    return chars >= NicknameMinChars;
}

bool UIPopup_SetProfile::HasBackButton() const {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // A nickname is what tells a registered user from a new one; missing user data counts as new.
    return user && !user->m_basicInfo.szNickname.empty();
}

void UIPopup_SetProfile::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    m_editInfo = USER_BASIC_INFO{};
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    const bool editing = HasBackButton();
    if (editing) m_editInfo = user->m_basicInfo;
    if (m_inputNickName) {
        m_inputNickName->SetText(editing ? m_editInfo.szNickname : std::string());
        m_inputNickName->SetEditable(!editing);
    }
    Util::SetActiveObject(m_nicknameRules, !editing);
    // A new account's way back is to the sign-in (another id, another method).
    Util::SetActiveObject(m_backButton, true);
    Util::SetActiveObject(m_countryPanel, false);
    // A new user starts from the first picture and no country.
    if (!editing) {
        m_editInfo.bAvatarIcon = 1;
        m_editInfo.szNationCode = "UN";
    }
    SelectPicture(m_editInfo.bAvatarIcon);
    SelectedCountry(m_editInfo.szNationCode);
}

// Changes the draft, the preview and the marks together, so they cannot drift apart.
void UIPopup_SetProfile::SelectPicture(std::uint8_t bAvatarIcon) {
    m_editInfo.bAvatarIcon = bAvatarIcon;
    if (m_picture) m_picture->SetSpriteName(PictureSprite(bAvatarIcon));
    Highlight();
}

void UIPopup_SetProfile::Highlight() {
    // A picture without a grid button, such as index 0, leaves all marks off.
    for (auto& [index, mark] : m_pictureMarks) Util::SetActiveObject(mark, index == m_editInfo.bAvatarIcon);
}

// Serves both a click in the panel and the setup on opening. An empty code is stored as it is but
// shown like UN, with the same flag and the prompt to choose.
void UIPopup_SetProfile::SelectedCountry(const std::string& szNationCode) {
    m_editInfo.szNationCode = szNationCode;
    if (m_countryFlag) m_countryFlag->SetSpriteName(FlagSprite(szNationCode.empty() ? "UN" : szNationCode));
    if (m_countryName)
        m_countryName->SetText(szNationCode.empty() || szNationCode == "UN"
                                   ? ui::Txt("Profile_SelectCountry", "Choose Your Country")
                                   : CountryName(szNationCode));
    // Choosing a country also ends the choice, so the panel closes here.
    Util::SetActiveObject(m_countryPanel, false);
}

void UIPopup_SetProfile::OnClick_SelectFlag() {
    Util::SetActiveObject(m_countryPanel, true);
    // Goes back to the page last viewed and refills it, since the slots have no content until the
    // first call.
    ShowCountryPage(m_countryPage);
}

void UIPopup_SetProfile::OnClick_Continue() {
    const std::string nickname = m_inputNickName ? m_inputNickName->Text() : std::string();
    if (nickname.empty()) return ErrorBox("NickName_Empty", "Please enter a nickname.");
    if (!IsValidNickname(nickname)) return ErrorBox("NickName_Rules", NicknameRulesFallback);
    if (m_editInfo.bAvatarIcon == 0 && m_editInfo.szPicUrl.empty())
        return ErrorBox("Picture_Empty", "Please choose a profile picture.");
    if (m_editInfo.szNationCode.empty() || m_editInfo.szNationCode == "UN")
        return ErrorBox("NationalFlag_Empty", "Please choose your country.");
    m_editInfo.szNickname = nickname;
    Channel_Sender* sender = Channel_Sender::Get();
    if (!sender) return;
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user || user->m_basicInfo.szNickname.empty()) {
        sender->MEMBER_REGIST_REQ(m_editInfo);
        return;
    }
    if (m_editInfo.szNationCode == user->m_basicInfo.szNationCode &&
        m_editInfo.bAvatarIcon == user->m_basicInfo.bAvatarIcon)
        return;
    sender->MEMBER_EDIT_REQ(m_editInfo);
}

void UIPopup_SetProfile::OnClick_Back() {
    Util::SetActiveObject(m_countryPanel, false);
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SET_PROFILE);
    if (HasBackButton()) return;
    if (auto* login = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene()))
        if (auto* state =
                dynamic_cast<LoginState*>(login->m_states[std::size_t(Scene_Login::LOGINSTATE::LOGIN)]))
            state->BackFromNewProfile();
}

bool UIPopup_SetProfile::HandleBackButton() {
    // The country chooser over the card goes first.
    if (m_countryPanel && m_countryPanel->ActiveSelf()) {
        Util::SetActiveObject(m_countryPanel, false);
        return true;
    }
    OnClick_Back();
    return true;
}
