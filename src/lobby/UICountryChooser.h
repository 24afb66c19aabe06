#pragma once
// The country chooser over the profile card: a search field, a paged grid of flags with their
// names (cut to fit their cell), the current country marked, opened on its page. Arrow keys move
// a focus ring over the grid (across pages) and Enter chooses the focused country.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Component.h"

namespace rt {
class InputField;
class Label;
}  // namespace rt

class UICountryChooser : public rt::Component {
public:
    static constexpr int Columns = 4;
    static constexpr int Rows = 6;
    static constexpr int PerPage = Columns * Rows;

    // A hidden chooser named "CountryPanel" on `card`; `chosen` gets the code of a chosen country.
    static UICountryChooser* Build(rt::GameObject* card, std::function<void(const std::string&)> chosen);

    // Shown with no search, on the page of `current`, which is marked and focused.
    void Open(const std::string& current);
    void Close();
    void ShowPage(int page);
    void Search(const std::string& text);
    // The codes the search leaves, in table order.
    const std::vector<std::string>& Shown() const { return m_codes; }
    int Page() const { return m_page; }
    int Pages() const;
    const std::string& FocusedCode() const;

protected:
    void Update() override;

private:
    void Choose(int indexInList);
    void MoveFocus(int by);
    void Refresh();

    std::function<void(const std::string&)> m_chosen;
    std::vector<rt::GameObject*> m_slots;
    rt::InputField* m_search = nullptr;
    rt::Label* m_pageLabel = nullptr;
    rt::Label* m_empty = nullptr;
    rt::GameObject* m_currentMark = nullptr;
    rt::GameObject* m_focusRing = nullptr;
    std::vector<std::string> m_codes;
    std::string m_current;
    int m_page = 0;
    int m_focus = 0;  // index into m_codes
};
