#pragma once
// The profile popup: a nickname once (registration), a country and a built-in picture at any
// time. Its back button and the back key leave it: an existing account back to the lobby, a new
// one back to the sign-in, to try another id or method.
// The country chooser is a paged panel of flags over the card; the pictures are a grid.
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ChannelRecords.h"
#include "ui/IUIPopup.h"

namespace rt {
class InputField;
class Label;
class Sprite;
}  // namespace rt
struct PopupLayer;

class UIPopup_SetProfile : public IUIPopup {
public:
    static constexpr int CountriesPerPage = 24;
    // The server's nickname rules: 2 to 12 characters, each an ASCII letter or digit, "_", "-"
    // or a Hangul syllable. Checked here first, so the user reads the rules instead of a refusal.
    static constexpr int NicknameMinChars = 2;
    static constexpr int NicknameMaxChars = 12;
    static bool IsValidNickname(std::string_view nickname);

    static UIPopup_SetProfile* Create(PopupLayer& layer);

    POPUP_TYPE GetPopupType() override { return POPUP_TYPE::SET_PROFILE; }
    // The back key goes back as the button does, for a new account to the sign-in.
    bool HandleBackButton() override;
    void OnOpenPopup(OnCloseCallback closeCallback) override;

    void SelectPicture(std::uint8_t bAvatarIcon);
    void SelectedCountry(const std::string& szNationCode);
    void OnClick_Continue();
    void OnClick_Back();
    void OnClick_SelectFlag();
    void ShowCountryPage(int page);
    // A signed-in user edits; a new one registers and cannot go back.
    bool HasBackButton() const;

    rt::Sprite* m_picture = nullptr;
    rt::Sprite* m_countryFlag = nullptr;
    rt::Label* m_countryName = nullptr;
    rt::InputField* m_inputNickName = nullptr;
    rt::GameObject* m_countryPanel = nullptr;
    rt::GameObject* m_continueButton = nullptr;
    rt::GameObject* m_backButton = nullptr;
    rt::GameObject* m_nicknameRules = nullptr;
    USER_BASIC_INFO m_editInfo;

private:
    void BuildCountryPanel(rt::GameObject* card);
    void BuildPictures(rt::GameObject* card);
    void Highlight();

    std::vector<rt::GameObject*> m_countrySlots;
    std::vector<std::pair<int, rt::GameObject*>> m_pictureMarks;
    int m_countryPage = 0;
    rt::Label* m_pageLabel = nullptr;
};
