#include "lobby/UICountryChooser.h"

#include <algorithm>
#include <cctype>

#include "lobby/LobbyUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "runtime/Button.h"
#include "runtime/GameObject.h"
#include "runtime/Input.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"
#include "shell/Table_Country.h"
#include "shell/Util.h"

namespace {

constexpr float SlotWidth = 140, SlotHeight = 110;

float SlotX(int k) {
    return -225 + float(k % UICountryChooser::Columns) * 150;
}
float SlotY(int k) {
    return -270 + float(k / UICountryChooser::Columns) * 116;
}

std::string Lower(std::string text) {
    for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string NameOf(const std::string& code) {
    const Table_Country* table = Table_Country::Get();
    const Table_Country::CountryInfo* info = table ? table->GetCountryInfo(code) : nullptr;
    const std::string name = info ? info->GetCountryName() : std::string();
    return name.empty() ? code : name;
}

}  // namespace

UICountryChooser* UICountryChooser::Build(rt::GameObject* card,
                                          std::function<void(const std::string&)> chosen) {
    rt::GameObject* panel = ui::Node(card, "CountryPanel");
    auto* chooser = panel->AddComponent<UICountryChooser>();
    chooser->m_chosen = std::move(chosen);
    // The back takes the taps meant for the card beneath, which stays out of reach.
    ui::Box(panel, "Back", ui::sprite::Card, 0, 0, 640, 1000, ui::color::Cream)
        ->GetGameObject()
        .AddComponent<rt::Button>([] {});
    lobbyui::LText(panel, "Title", "Profile_SelectCountry", "Choose Your Country", 0, -440, 560, 50,
                   ui::text::Title, ui::color::Navy);
    chooser->m_search = ui::MakeInputField(panel, "Search", "", 0, -370, 560, 70);
    chooser->m_search->SetPlaceholder(ui::Txt("Profile_SearchCountry", "Search"));
    chooser->m_search->SetMaxLength(24);
    chooser->m_search->SetOnChange([chooser](const std::string& text) { chooser->Search(text); });
    chooser->m_search->SetOnSubmit([chooser](const std::string&) { chooser->Choose(chooser->m_focus); });
    // Marks behind the slots: gold round the current country, blue round the focused one.
    chooser->m_currentMark = &ui::Box(panel, "CurrentMark", ui::sprite::Panel, 0, 0, SlotWidth + 12,
                                      SlotHeight + 10, ui::color::Gold)
                                  ->GetGameObject();
    chooser->m_focusRing = &ui::Box(panel, "FocusRing", ui::sprite::Panel, 0, 0, SlotWidth + 6,
                                    SlotHeight + 4, ui::color::Primary)
                                ->GetGameObject();
    for (int k = 0; k < PerPage; ++k) {
        rt::Button* b = ui::MakeButton(
            panel, "CountrySlot_" + std::to_string(k + 1), "", SlotX(k), SlotY(k), SlotWidth, SlotHeight,
            [chooser, k] { chooser->Choose(chooser->m_page * PerPage + k); }, ui::ButtonStyle::Plain);
        // Light cells with dark names: readable on the cream panel.
        if (auto* back = b->GetGameObject().GetComponent<rt::Sprite>()) back->SetColor(ui::color::White);
        ui::Box(&b->GetGameObject(), "Flag", "Flag_UN", 0, -16, 84, 56);
        rt::Label* name = ui::Text(&b->GetGameObject(), "Name", "", 0, 34, SlotWidth - 10, 30,
                                   ui::text::Small, ui::color::Navy);
        name->SetEllipsis(true);
        chooser->m_slots.push_back(&b->GetGameObject());
    }
    chooser->m_empty = lobbyui::LText(panel, "Empty", "Profile_NoCountry", "No country matches.", 0, -200,
                                      560, 50, ui::text::Body, ui::color::NavyLight);
    ui::MakeButton(
        panel, "BtnPagePrev", "<", -200, 420, 140, 80, [chooser] { chooser->ShowPage(chooser->m_page - 1); },
        ui::ButtonStyle::Secondary);
    chooser->m_pageLabel = ui::Text(panel, "Page", "", 0, 420, 200, 50, ui::text::Body, ui::color::Navy);
    ui::MakeButton(
        panel, "BtnPageNext", ">", 200, 420, 140, 80, [chooser] { chooser->ShowPage(chooser->m_page + 1); },
        ui::ButtonStyle::Secondary);
    panel->SetActive(false);
    return chooser;
}

int UICountryChooser::Pages() const {
    return std::max(1, (int(m_codes.size()) + PerPage - 1) / PerPage);
}

const std::string& UICountryChooser::FocusedCode() const {
    static const std::string none;
    return m_focus >= 0 && m_focus < int(m_codes.size()) ? m_codes[std::size_t(m_focus)] : none;
}

void UICountryChooser::Open(const std::string& current) {
    m_current = current;
    Util::SetActiveObject(&GetGameObject(), true);
    if (m_search) {
        m_search->SetText("");
        // In the language chosen since the chooser was made.
        m_search->SetPlaceholder(ui::Txt("Profile_SearchCountry", "Search"));
    }
    Search("");
    const auto at = std::find(m_codes.begin(), m_codes.end(), current);
    m_focus = at == m_codes.end() ? 0 : int(at - m_codes.begin());
    ShowPage(m_focus / PerPage);
}

void UICountryChooser::Close() {
    Util::SetActiveObject(&GetGameObject(), false);
}

void UICountryChooser::Search(const std::string& text) {
    m_codes.clear();
    const std::string query = Lower(text);
    if (const Table_Country* table = Table_Country::Get())
        for (const Table_Country::CountryInfo& info : table->GetCountryList())
            if (query.empty() || Lower(NameOf(info.CountryCode)).find(query) != std::string::npos ||
                Lower(info.CountryCode) == query)
                m_codes.push_back(info.CountryCode);
    m_focus = 0;
    ShowPage(0);
}

void UICountryChooser::ShowPage(int page) {
    m_page = std::clamp(page, 0, Pages() - 1);
    // The focus follows to the page shown.
    if (m_focus / PerPage != m_page) m_focus = m_page * PerPage;
    Refresh();
}

void UICountryChooser::Refresh() {
    const int count = int(m_codes.size());
    bool currentShown = false, focusShown = false;
    for (int k = 0; k < PerPage; ++k) {
        const int at = m_page * PerPage + k;
        rt::GameObject* slot = m_slots[std::size_t(k)];
        Util::SetActiveObject(slot, at < count);
        if (at >= count) continue;
        const std::string& code = m_codes[std::size_t(at)];
        if (auto* flag = slot->Find("Flag")->GetComponent<rt::Sprite>()) flag->SetSpriteName("Flag_" + code);
        if (auto* name = slot->Find("Name")->GetComponent<rt::Label>()) name->SetText(NameOf(code));
        if (code == m_current) {
            m_currentMark->SetLocalPosition(SlotX(k), SlotY(k));
            currentShown = true;
        }
        if (at == m_focus) {
            m_focusRing->SetLocalPosition(SlotX(k), SlotY(k));
            focusShown = true;
        }
    }
    Util::SetActiveObject(m_currentMark, currentShown);
    Util::SetActiveObject(m_focusRing, focusShown);
    Util::SetActiveObject(m_empty ? &m_empty->GetGameObject() : nullptr, count == 0);
    if (m_pageLabel) m_pageLabel->SetText(std::to_string(m_page + 1) + " / " + std::to_string(Pages()));
}

void UICountryChooser::Choose(int indexInList) {
    if (indexInList < 0 || indexInList >= int(m_codes.size())) return;
    const std::string code = m_codes[std::size_t(indexInList)];
    Close();
    if (m_chosen) m_chosen(code);
}

void UICountryChooser::MoveFocus(int by) {
    if (m_codes.empty()) return;
    m_focus = std::clamp(m_focus + by, 0, int(m_codes.size()) - 1);
    m_page = m_focus / PerPage;
    Refresh();
}

void UICountryChooser::Update() {
    const rt::Input& input = GetRuntime().GetInput();
    if (input.KeyDownThisFrame(rt::Key::Left)) MoveFocus(-1);
    if (input.KeyDownThisFrame(rt::Key::Right)) MoveFocus(1);
    if (input.KeyDownThisFrame(rt::Key::Up)) MoveFocus(-Columns);
    if (input.KeyDownThisFrame(rt::Key::Down)) MoveFocus(Columns);
    if (input.KeyDownThisFrame(rt::Key::Enter)) Choose(m_focus);
}
