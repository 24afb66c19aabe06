#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SourceTextKeys.h"
#include "runtime/services/FileResources.h"
#include "shell/LocalizeManager.h"

namespace {

std::set<std::string> Keys(const std::vector<textkeys::KeyUse>& uses) {
    std::set<std::string> keys;
    for (const auto& use : uses) keys.insert(use.key);
    return keys;
}

// --- the scan -------------------------------------------------------------------------------

struct ScanCase {
    const char* name;
    std::vector<textkeys::SourceFile> files;
    std::set<std::string> keys;
};

class SourceKeyScan : public testing::TestWithParam<ScanCase> {};

TEST_P(SourceKeyScan, FindsTheKeysPassedWithAFallbackAndNothingElse) {
    EXPECT_EQ(Keys(textkeys::FindKeysWithFallback(GetParam().files)), GetParam().keys);
}

// A helper shared by the screens, as the lobby's header declares it.
const textkeys::SourceFile LobbyHeader{"lobby/LobbyUI.h", R"(
rt::Label* LText(rt::GameObject* parent, const std::string& name, std::string_view key,
                 std::string_view fallback, float x, int fontSize = ui::text::Body);
void Notice(std::string_view titleKey, std::string_view titleFallback, std::string_view key,
            std::string_view fallback);
std::function<void(int, int)> Later(std::pair<int, int> at, std::string_view key, std::string_view fallback);
)"};

textkeys::SourceFile Screen(const char* text) {
    return {"lobby/Screen.cpp", text};
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceKeyScan,
    testing::Values(
        // The name before the key is not a key; the fallback may be several literals joined.
        ScanCase{"ACallOfASharedHelper",
                 {LobbyHeader, Screen(R"(LText(p, "Caption", "Lobby_Title", "Lobby" " title", 0);)")},
                 {"Lobby_Title"}},
        ScanCase{"TwoPairsInOneCall",
                 {LobbyHeader, Screen(R"(lobbyui::Notice("Notice", "Notice", "Store_None", "None left");)")},
                 {"Notice", "Store_None"}},
        // A template argument before the parameters does not shift them.
        ScanCase{"AParameterOfATemplateType",
                 {LobbyHeader, Screen(R"(Later({1, 2}, "Later_Key", "Later");)")},
                 {"Later_Key"}},
        ScanCase{"EitherSideOfAChoice",
                 {LobbyHeader,
                  Screen(R"(LText(p, "State", on ? "State_On" : "State_Off", on ? "On" : "Off", 0);)")},
                 {"State_On", "State_Off"}},
        // A key that is not a literal, or a text that is not a literal, is nothing the scan can check.
        ScanCase{"KeysThatAreNotLiterals",
                 {LobbyHeader, Screen(R"(
LText(p, "Caption", c.key, c.fallback, 0);
LText(p, "Caption", "Page_" + n, "Page", 0);
LText(p, "Caption", "Shown_Key", Fallback(), 0);
LText(p, "Caption");)")},
                 {}},
        ScanCase{"CommentsAndStringsAreNotCode",
                 {LobbyHeader, Screen(R"(// LText(p, "Caption", "In_Comment", "x", 0);
/* LText(p, "Caption", "In_Block", "x", 0); */
const char* s = "LText(p, \"Caption\", \"In_String\", \"x\", 0);";
int big = 1'000'000; char quote = '"';
LText(p, "Caption", "After_All", "x", 0);)")},
                 {"After_All"}},
        // A helper of one source file: its own calls count, another file's same name does not.
        ScanCase{"AHelperOfOneSourceFile",
                 {Screen(R"(namespace {
void ErrorBox(std::string_view key, std::string_view fallback) {}
}
void Go() { ErrorBox("Name_Empty", "Enter a name."); })"),
                  {"lobby/Login.cpp", R"(void ErrorBox(const std::string& message);
void Go() { ErrorBox("Login failed", "more"); })"}},
                 {"Name_Empty"}},
        ScanCase{"ATemplateHelper",
                 {Screen(R"(template <class Tab>
Tab* MakeTab(rt::GameObject* card, const char* name, const char* emptyKey, const char* emptyFallback);
auto* tab = MakeTab<Requests>(card, "Requests", "Empty_Requests", "No requests.");)")},
                 {"Empty_Requests"}},
        // A table's key is the text member named key or ...Key; its fallback is the text after it.
        ScanCase{"ATableOfKeysAndFallbacks",
                 {Screen(R"(struct Mode {
    const char* name;
    const char* titleKey;
    const char* title;
    void (Popup::*click)();
    const char* key;
    const char* text;
    float x, y;
};
const Mode modes[] = {
    {"Classic", "Guide_ClassicTitle", "Classic", &Popup::Click, "Guide_Classic", "Roll and move.", 0, 1},
    {"Popular", "Guide_PopularTitle", "Popular", nullptr, "Guide_Popular", "Buy a roll.", 0, 2},
};
const Mode one{"Stakes", "Guide_StakesTitle", "Stakes", nullptr, "Guide_Stakes", "Stake coins.", 0, 3};
const Mode named = {.name = "N", .titleKey = "Guide_Named", .title = "Named"};)")},
                 {"Guide_ClassicTitle", "Guide_Classic", "Guide_PopularTitle", "Guide_Popular",
                  "Guide_StakesTitle", "Guide_Stakes", "Guide_Named"}},
        // A key member followed by something that is not a text has no fallback.
        ScanCase{"ATableWithoutFallbacks",
                 {Screen(R"(struct Entry { const char* key; int value; };
const Entry entries[] = {{"Some_Key", 1}, {"Other_Key", 2}};)")},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SourceKeyScan, SaysWhereEachKeyIsUsed) {
    const auto uses = textkeys::FindKeysWithFallback(
        {LobbyHeader, Screen("\n\nLText(p, \"Caption\",\n      \"Lobby_Title\", \"Lobby\", 0);")});
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].where, "lobby/Screen.cpp:4");
    EXPECT_EQ(uses[0].fallback, "Lobby");
}

// --- the game's own sources -----------------------------------------------------------------

LocalizeManager::TextMap PackagedTexts(std::string_view path) {
    rt::FileResources resources;
    const auto text = resources.LoadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    auto texts = text ? LocalizeManager::ParseTexts(*text) : std::nullopt;
    EXPECT_TRUE(texts.has_value()) << path;
    return texts.value_or(LocalizeManager::TextMap{});
}

// A key the texts lack leaves its screen in English whatever the language.
TEST(LocalizeTexts, EveryKeyTheCodePassesWithAFallbackHasAnEnglishAndAKoreanText) {
    const auto files = textkeys::ReadSources(std::string(DORVANI_SOURCE_DIR) + "/src");
    ASSERT_FALSE(files.empty());
    const auto uses = textkeys::FindKeysWithFallback(files);
    // Both ways keys are passed are still seen: a call and a table.
    const std::set<std::string> seen = Keys(uses);
    EXPECT_TRUE(seen.contains("Common_OK"));
    EXPECT_TRUE(seen.contains("Lobby_Buddies"));

    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const auto kr = PackagedTexts(LocalizeManager::PathKorean);
    std::string missing;
    for (const auto& use : uses) {
        const bool inEnglish = en.contains(use.key) && !en.at(use.key).empty();
        const bool inKorean = kr.contains(use.key) && !kr.at(use.key).empty();
        if (inEnglish && inKorean) continue;
        missing += use.where + ": \"" + use.key + "\" (\"" + use.fallback + "\") has no " +
                   (inEnglish  ? "Korean"
                    : inKorean ? "English"
                               : "English and no Korean") +
                   " text\n";
    }
    EXPECT_TRUE(missing.empty()) << missing;
}

}  // namespace
