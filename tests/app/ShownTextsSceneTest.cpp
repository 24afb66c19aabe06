// Every text a player can see comes from the localisation table of the language shown: the login
// scene, the lobby, each lobby popup and the boxes that errors raise, in English and in Korean,
// and after the language is switched in the options. Excepted, by one rule: labels that show
// what people typed (marked as user text: nicknames), text with no letters (numbers), a single
// sign ("X", "<"), a count written "x3", and the game's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "ClientFixture.h"
#include "lobby/LobbyStartOptions.h"
#include "network/Channel_Receiver.h"
#include "runtime/GameObject.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Test.h"
#include "shell/EnumUtil.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

bool HasLetter(std::string_view s) {
    for (unsigned char c : s)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// The length of the placeholder ("{0}", "{1:n0}", "{0,0:00}") at `at`, or 0.
std::size_t PlaceholderAt(std::string_view s, std::size_t at) {
    if (s[at] != '{') return 0;
    std::size_t k = at + 1;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
    if (k == at + 1 || k >= s.size()) return 0;
    if (s[k] == ',' || s[k] == ':') k = s.find('}', k);
    return k != std::string_view::npos && k < s.size() && s[k] == '}' ? k - at + 1 : 0;
}

// Whether `text` is `pieces` in order, with anything between them (a placeholder between each
// two); `pieces` begins and ends with the literal text around the first and last placeholder.
bool Fills(std::string_view text, const std::vector<std::string>& pieces) {
    if (text.substr(0, pieces.front().size()) != pieces.front()) return false;
    const std::string& last = pieces.back();
    if (text.size() < pieces.front().size() + last.size()) return false;
    if (text.substr(text.size() - last.size()) != last) return false;
    std::size_t at = pieces.front().size();
    const std::size_t end = text.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = text.substr(0, end).find(pieces[i], at);
        if (found == std::string_view::npos) return false;
        at = found + pieces[i].size();
    }
    return at <= end;
}

// The texts of one language; each text with placeholders as its literal pieces.
class TableTexts {
public:
    explicit TableTexts(const LocalizeManager::TextMap& texts) {
        for (const auto& [key, text] : texts) {
            m_plain.insert(text);
            std::vector<std::string> pieces(1);
            for (std::size_t at = 0; at < text.size();) {
                if (const std::size_t n = PlaceholderAt(text, at)) {
                    pieces.emplace_back();
                    at += n;
                } else {
                    pieces.back().push_back(text[at++]);
                }
            }
            // A text of placeholders alone would match anything.
            bool words = false;
            for (const std::string& piece : pieces) words = words || HasLetter(piece);
            if (pieces.size() > 1 && words) m_templates.push_back(std::move(pieces));
        }
    }

    bool Has(const std::string& shown) const {
        if (m_plain.count(shown)) return true;
        for (const auto& pieces : m_templates)
            if (Fills(shown, pieces)) return true;
        // Lines put together from several texts.
        if (const auto nl = shown.find('\n'); nl != std::string::npos)
            return Has(shown.substr(0, nl)) && Has(shown.substr(nl + 1));
        return false;
    }

private:
    std::set<std::string> m_plain;
    std::vector<std::vector<std::string>> m_templates;
};

// The exception rule.
bool Excepted(const std::string& text) {
    if (text == "DORVANI" || text == "Dorvani") return true;
    // A count "x3".
    if (text.size() > 1 && text[0] == 'x' &&
        std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return true;
    // The close button's cross and the arrows of pagers are signs, not words.
    if (text.size() == 1) return true;
    return !HasLetter(text);
}

struct Shown {
    std::string path;
    std::string text;
};

std::string PathOf(const rt::GameObject* o) {
    std::string path;
    for (; o; o = o->Parent()) path = "/" + o->Name() + path;
    return path;
}

// Every shown label's and field placeholder's text that is not a table's.
std::vector<Shown> Foreign(rt::Runtime& runtime, const TableTexts& texts) {
    std::vector<Shown> out;
    for (rt::GameObject* root : runtime.Roots()) {
        if (!root->ActiveInHierarchy()) continue;
        for (rt::Label* label : root->GetComponentsInChildren<rt::Label>()) {
            const rt::GameObject& o = label->GetGameObject();
            if (!o.ActiveInHierarchy() || !label->Enabled() || label->IsUserText()) continue;
            const std::string& text = label->Text();
            if (text.empty() || Excepted(text) || texts.Has(text)) continue;
            out.push_back({PathOf(&o), text});
        }
        for (rt::InputField* field : root->GetComponentsInChildren<rt::InputField>()) {
            if (!field->GetGameObject().ActiveInHierarchy() || !field->Text().empty()) continue;
            const std::string& hint = field->Placeholder();
            if (!hint.empty() && !Excepted(hint) && !texts.Has(hint))
                out.push_back({PathOf(&field->GetGameObject()) + " (hint)", hint});
        }
    }
    return out;
}

std::string Describe(const std::vector<Shown>& found) {
    std::string s;
    for (const Shown& f : found) s += "\n  " + f.path + ": \"" + f.text + "\"";
    return s;
}

// The rule itself: a filled template is a table's text, a made-up one is not.
TEST(ShownTextsRule, FilledTemplatesMatchAndOtherWordsDoNot) {
    LocalizeManager::TextMap texts;
    texts.emplace("Level", "Lv. {0}");
    texts.emplace("Prize", "1st place wins {0} with {1} players");
    texts.emplace("Any", "{0} {1}");
    texts.emplace("Back", "Back");
    const TableTexts table(texts);
    EXPECT_TRUE(table.Has("Lv. 12"));
    EXPECT_TRUE(table.Has("1st place wins 190 with 2 players"));
    EXPECT_TRUE(table.Has("Back\nLv. 3"));
    EXPECT_FALSE(table.Has("1st place wins 190"));
    EXPECT_FALSE(table.Has("Go back"));  // "{0} {1}" alone does not count
    EXPECT_FALSE(table.Has("ERROR SC_LOGIN_RES"));
    for (const char* ok : {"5,500", "X", "<", "x3", "00 : 02", "DORVANI"}) EXPECT_TRUE(Excepted(ok)) << ok;
    for (const char* no : {"2P", "Waiting...", "ErrorCode : 2", "닉네임"}) EXPECT_FALSE(Excepted(no)) << no;
}

class ShownTexts : public testing::TestWithParam<SystemLanguage> {
protected:
    void SetUp() override {
        runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(dir.path));
        ClientOptions options;
        options.cdnUrl = "http://127.0.0.1:9";
        options.language = GetParam();
        PrepareClient(*runtime, options);
        rt::Test::StepFrames(*runtime, 2);
        MainUserDataInfo::Get()->m_basicInfo.szNickname = "Mia";
    }
    TableTexts Texts() const { return TableTexts(LocalizeManager::Get()->cachedDict()); }
    void ExpectAllFromTables(const std::string& where) {
        const auto found = Foreign(*runtime, Texts());
        EXPECT_TRUE(found.empty()) << where << ":" << Describe(found);
    }
    void ToLobby() {
        SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
        rt::Test::StepFrames(*runtime, 3);
    }
    template <class Msg>
    void Receive(const Msg& msg) {
        Channel_Receiver::Get()->HandlePacket(msg);
        rt::Test::StepFrames(*runtime, 2);
    }
    void CloseBox() {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get(); box && box->m_msgBox)
            box->m_msgBox->SetActiveBox(false);
    }

    servertest::TempDir dir;
    std::unique_ptr<rt::Runtime> runtime;
};

TEST_P(ShownTexts, TheLoginSceneAndItsBoxes) {
    rt::Test::StepFrames(*runtime, 30);
    ExpectAllFromTables("login");
    CloseBox();
    // Sign-in without an id.
    if (rt::Test::IsShown(*runtime, "UIScene_Login/LoginPC/BtnLoginPC")) {
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
        ExpectAllFromTables("empty id");
        CloseBox();
    }
    for (int code : {2, 3, 4, 7, 23, 99}) {
        SC_LOGIN_RES refused;
        refused.sErrorCode = std::int16_t(code);
        Receive(refused);
        ExpectAllFromTables("login refused " + std::to_string(code));
        CloseBox();
    }
    for (POPUP_TYPE type : {POPUP_TYPE::SET_PROFILE, POPUP_TYPE::CONNECT_ACCOUNT, POPUP_TYPE::PRIVACY_POLICY,
                            POPUP_TYPE::SELECT_LANGUAGE}) {
        UIPopupHandler::Get()->OpenPopup(type);
        rt::Test::StepFrames(*runtime, 2);
        ExpectAllFromTables(std::string("login popup ") + std::string(EnumUtil::Name(type)));
        UIPopupHandler::Get()->CloseAllPopup();
    }
    for (int code : {1, 2, 23}) {
        SC_MEMBER_REGIST_RES refused;
        refused.sErrorCode = std::int16_t(code);
        Receive(refused);
        ExpectAllFromTables("registration refused " + std::to_string(code));
        CloseBox();
    }
}

TEST_P(ShownTexts, TheLobbyEachPopupAndTheBoxesOfRefusals) {
    ToLobby();
    UIPopupHandler::Get()->CloseAllPopup();
    ExpectAllFromTables("lobby");
    for (int k = 0; k < int(POPUP_TYPE::__MAX__); ++k) {
        const auto type = POPUP_TYPE(k);
        if (!UIPopupHandler::Get()->GetPopup(type)) continue;
        UIPopupHandler::Get()->OpenPopup(type);
        rt::Test::StepFrames(*runtime, 2);
        ExpectAllFromTables(std::string("popup ") + std::string(EnumUtil::Name(type)));
        UIPopupHandler::Get()->CloseAllPopup();
        CloseBox();
        rt::Test::StepFrames(*runtime, 1);
    }
    for (int code : {1, 2, 7, 23}) {
        SC_MEMBER_EDIT_RES refused;
        refused.sErrorCode = std::int16_t(code);
        Receive(refused);
        ExpectAllFromTables("profile edit refused " + std::to_string(code));
        CloseBox();
    }
    for (int code : {43, 46, 99}) {
        SC_ROOM_MATCH_RES refused;
        refused.sErrorCode = std::int16_t(code);
        Receive(refused);
        ExpectAllFromTables("match refused " + std::to_string(code));
        CloseBox();
    }
    SC_SPIN_RES spin;
    spin.sErrorCode = 5;
    Receive(spin);
    ExpectAllFromTables("spin refused");
    CloseBox();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownTexts,
                         testing::Values(SystemLanguage::English, SystemLanguage::Korean),
                         [](const testing::TestParamInfo<SystemLanguage>& info) {
                             return std::string(EnumUtil::Name(info.param));
                         });

// Switched in the options, every text of the lobby and of the popups opened after follows.
TEST(ShownTextsSwitch, ThePopupsOpenedAfterASwitchShowTheNewLanguage) {
    servertest::TempDir dir;
    auto runtime = clienttest::OfflineLobby(dir.path);
    MainUserDataInfo::Get()->m_basicInfo.szNickname = "Mia";
    UIPopupHandler::Get()->CloseAllPopup();
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::OPTION);
    rt::Test::StepFrames(*runtime, 1);
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/BtnLanguage"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_Option/Card/LanguagePanel/Slot_Korean"));
    ASSERT_EQ(LocalizeManager::Get()->loadedPath(), LocalizeManager::PathKorean);
    UIPopupHandler::Get()->CloseAllPopup();
    rt::Test::StepFrames(*runtime, 2);
    const TableTexts korean(LocalizeManager::Get()->cachedDict());
    auto found = Foreign(*runtime, korean);
    EXPECT_TRUE(found.empty()) << "lobby:" << Describe(found);
    for (int k = 0; k < int(POPUP_TYPE::__MAX__); ++k) {
        const auto type = POPUP_TYPE(k);
        if (!UIPopupHandler::Get()->GetPopup(type)) continue;
        UIPopupHandler::Get()->OpenPopup(type);
        rt::Test::StepFrames(*runtime, 2);
        found = Foreign(*runtime, korean);
        EXPECT_TRUE(found.empty()) << EnumUtil::Name(type) << ":" << Describe(found);
        UIPopupHandler::Get()->CloseAllPopup();
        rt::Test::StepFrames(*runtime, 1);
    }
}

}  // namespace
