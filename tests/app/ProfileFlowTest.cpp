// The profile editor against a real dorvani-server: the nickname rules before any refusal, a
// Hangul nickname, and an edit that saves and closes the editor.
#include "LobbyFlowFixture.h"
#include "lobby/UIPopup_SetProfile.h"
#include "runtime/GameObject.h"
#include "runtime/InputField.h"
#include "runtime/Sprite.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"

namespace {

TEST(NicknameRules, FollowTheServersRules) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Mi", true},
        {"M", false},
        {"Mia_2-b", true},
        {"abcdefghijkl", true},
        {"abcdefghijklm", false},
        {"미아", true},
        {"미아Mia12", true},
        {"가나다라마바사아자차카타", true},
        {"가나다라마바사아자차카타파", false},
        {"Mia!", false},
        {"Mia Li", false},
        {"ㅁㅁ", false},
        {"日本", false},
        {"\xED\x9F\xBF\xED\x9F\xBF", false},  // past U+D7A3
        {"\xEA\xB0", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UIPopup_SetProfile::IsValidNickname(c.name), c.ok) << c.name;
}

class ProfileFlow : public LobbyFlow {};

TEST_F(ProfileFlow, TheRulesShowBeforeARefusalAndAHangulNicknameRegisters) {
    StartServer();
    StartClient();
    ASSERT_NO_FATAL_FAILURE(SignIn("pf-hangul"));
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << ServerLog();
    // A new account sees the rules under the field.
    EXPECT_TRUE(Shown("UIPopup_SetProfile/Card/NicknameRules"));
    EXPECT_EQ(Label("UIPopup_SetProfile/Card/NicknameRules"), LocalizeManager::TXT("NickName_Rules"));
    // A nickname outside them is refused here, in those words, and nothing is sent.
    ASSERT_NO_FATAL_FAILURE(clienttest::FillProfile(*runtime, "Mia!"));
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }));
    EXPECT_EQ(BoxMessage(), LocalizeManager::TXT("NickName_Rules"));
    EXPECT_TRUE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    ASSERT_TRUE(Click("MessageBox/Box/Card/BtnConfirm"));

    rt::GameObject* field = runtime->Find("UIPopup_SetProfile/Card/InputNickname");
    ASSERT_TRUE(field);
    field->GetComponentInChildren<rt::InputField>()->SetText("");
    ASSERT_TRUE(rt::Test::Type(*runtime, "UIPopup_SetProfile/Card/InputNickname/Field", "미아"));
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnContinue"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; })) << ServerLog();
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.szNickname, "미아");
}

TEST_F(ProfileFlow, ASavedEditClosesTheEditorAndTheStatisticsShowIt) {
    StartServer();
    StartClient();
    RegisterNewUser("pf-edit", "Editor1");
    TakeDailyBonus();
    ASSERT_TRUE(Click("UIScene_Lobby/TopBar/BtnProfile"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::STATISTICS));
    ASSERT_TRUE(Click("UIPopup_Statistics/Card/BtnEditProfile"));
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    // An existing account keeps its nickname: no rules to read.
    EXPECT_FALSE(Shown("UIPopup_SetProfile/Card/NicknameRules"));
    const int before = MainUserDataInfo::Get()->m_basicInfo.bAvatarIcon;
    const int chosen = before == 3 ? 4 : 3;
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/PictureGrid/Picture_" + std::to_string(chosen)));
    ASSERT_TRUE(Click("UIPopup_SetProfile/Card/BtnContinue"));
    ASSERT_TRUE(StepUntil([&] { return !PopupOpen(POPUP_TYPE::SET_PROFILE); })) << ServerLog();
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(MainUserDataInfo::Get()->m_basicInfo.bAvatarIcon, chosen);
    // Back on the statistics, which show the new picture.
    EXPECT_TRUE(PopupOpen(POPUP_TYPE::STATISTICS));
    StepSeconds(0.1f);
    const rt::GameObject* picture = runtime->Find("UIPopup_Statistics/Card/Player/Picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetComponent<rt::Sprite>()->SpriteName(), "ProfilePic_0" + std::to_string(chosen));
    ASSERT_TRUE(Click("UIPopup_Statistics/Card/BtnBack"));
}

}  // namespace
