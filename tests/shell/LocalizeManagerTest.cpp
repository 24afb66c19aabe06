/*
 * Checks the packaged English and Korean texts and the manager that serves them. The first group
 * parses both files through PackagedTexts, without a manager, and compares their keys and
 * placeholders with each other, with fixed lists and with the country and quick chat tables. The
 * second group creates a manager in a fresh runtime, switches language through a query and counts
 * how often observers are told. In-memory resources then show that a failed load keeps the earlier
 * texts, and the last tests give the parser literal JSON.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/LocalizeManager.h"
#include "shell/StringUtil.h"
#include "shell/Table_Country.h"
#include "shell/Table_QuickChat.h"

namespace {

// The placeholder numbers a text uses, "{0}", "{1:n0}", "{0,0:00}" alike; "{{" is a brace.
std::set<int> PlaceholderIndices(const std::string& text) {
    // A set, so a placeholder used twice counts once and a translation may put its placeholders in
    // another order.
    std::set<int> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            // Skips the second brace as well, otherwise it would be taken for an opening one:
            // "{{0}}" yields nothing, while "{{{0}" yields 0.
            ++i;
            continue;
        }
        // Moves end past the digits. For "{1:n0}" with i at 0, end stops at 2 on the ':', and the
        // substring of length 1 is "1".
        std::size_t end = i + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // At least one digit is required, so "{}" and "{name}" do not count. The bounds check
        // covers a text that stops after the digits, such as "{12".
        if (end > i + 1 && end < text.size() && (text[end] == '}' || text[end] == ',' || text[end] == ':')) {
            // std::stoi throws if the number does not fit an int.
            out.insert(std::stoi(text.substr(i + 1, end - i - 1)));
        }
    }
    return out;
}

// Reads and parses one packaged file. Problems are recorded with EXPECT because ASSERT cannot be
// used in a function that returns a value; the caller then goes on with an empty map, and its own
// checks on that map may fail too.
LocalizeManager::TextMap PackagedTexts(std::string_view path) {
    rt::FileResources resources;
    const auto text = resources.LoadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    std::string error;
    // If the file is missing, the parser is not called and error stays empty, so the second
    // message shows just the path.
    auto texts = text ? LocalizeManager::ParseTexts(*text, &error) : std::nullopt;
    EXPECT_TRUE(texts.has_value()) << path << ": " << error;
    return texts.value_or(LocalizeManager::TextMap{});
}

// Keys the screens, the shell and the connection show by name.
const std::vector<std::string> NamedKeys = {"Error",
                                            "Alert",
                                            "NeedUpdate",
                                            "Instpection",
                                            "InstpectionContent",
                                            "ErrorCDN",
                                            "Server_Socket_Error",
                                            "NotMatch_PacketVersion",
                                            "NotMatch_Encrypt",
                                            "NickName_Duplicate",
                                            "NickName_Empty",
                                            "Picture_Empty",
                                            "NationalFlag_Empty",
                                            "LowMoney_Betting",
                                            "Common_0017",
                                            "Common_0030",
                                            "Common_0036",
                                            "Daily_0102",
                                            "Daily_0103",
                                            "Daily_0105",
                                            "Daily_0106",
                                            "Multi_0041",
                                            "Multi_0042",
                                            "Multi_0043",
                                            "buddy_0010",
                                            "buddy_0012",
                                            "Common_OK",
                                            "Common_Cancel",
                                            "Common_Confirm",
                                            "Exit_Title",
                                            "Exit_Question",
                                            "Exit_Stage_Question",
                                            "Rank_1",
                                            "Rank_2",
                                            "Rank_3",
                                            "Rank_4",
                                            "Rank_5",
                                            "Rank_6",
                                            "GameRule_Page_1"};

// The placeholders each format text must carry, in both languages.
struct FormatCase {
    std::string key;
    std::set<int> placeholders;
};
// The tests look these keys up with at(), so a key that the English file lacks throws and fails
// the test.
const std::vector<FormatCase> FormatKeys = {
    {"InstpectionContent", {0}}, {"Common_0030", {0, 1, 2}}, {"Daily_0102", {0}}, {"Daily_0103", {0}},
    {"Daily_0105", {0}},         {"Daily_0106", {0}},        {"Multi_0041", {0}}, {"Multi_0042", {0}},
    {"buddy_0010", {0}},         {"buddy_0012", {0, 1}},
};

TEST(LocalizeTexts, EveryNamedKeyHasAnEnglishAndAKoreanText) {
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const auto kr = PackagedTexts(LocalizeManager::PathKorean);
    for (const auto& key : NamedKeys) {
        // ASSERT ends the test here; going on would make at() throw in the next line.
        ASSERT_TRUE(en.contains(key)) << key;
        EXPECT_FALSE(en.at(key).empty()) << key;
        ASSERT_TRUE(kr.contains(key)) << key;
        EXPECT_FALSE(kr.at(key).empty()) << key;
    }
}

TEST(LocalizeTexts, BothLanguagesHaveTheSameKeysAndNoEmptyText) {
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const auto kr = PackagedTexts(LocalizeManager::PathKorean);
    EXPECT_EQ(en.size(), kr.size());
    // This pass starts from the English keys, so it finds what Korean lacks and stops at the first
    // such key. Extra Korean keys show up only in the size check and in the loop at the end.
    for (const auto& [key, text] : en) {
        EXPECT_FALSE(text.empty()) << key;
        ASSERT_TRUE(kr.contains(key)) << "missing in Korean: " << key;
        EXPECT_FALSE(kr.at(key).empty()) << key;
        // A translation that drops or adds a placeholder shows a raw brace or loses a value.
        EXPECT_EQ(PlaceholderIndices(text), PlaceholderIndices(kr.at(key))) << key;
    }
    // The reverse direction. Equal sizes alone would not reveal one key missing on each side.
    for (const auto& [key, text] : kr) EXPECT_TRUE(en.contains(key)) << "missing in English: " << key;
}

TEST(LocalizeTexts, EveryCountryOfTheCountryTableHasANameInBothLanguages) {
    rt::FileResources resources;
    Table_Country countries;
    countries.LoadTable(resources);
    // Without this check an unloaded table could leave the loop below with nothing to test.
    ASSERT_TRUE(countries.IsLoaded());
    ASSERT_EQ(countries.GetCountryList().size(), 250u);  // 249 ISO 3166-1 codes and "UN" for none
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const auto kr = PackagedTexts(LocalizeManager::PathKorean);
    for (const auto& country : countries.GetCountryList()) {
        ASSERT_TRUE(en.contains(country.CountryCode)) << country.CountryCode;
        EXPECT_FALSE(en.at(country.CountryCode).empty()) << country.CountryCode;
        // Only the presence of the Korean name is checked here; the comparison of both languages
        // covers empty ones.
        EXPECT_TRUE(kr.contains(country.CountryCode)) << country.CountryCode;
    }
    EXPECT_EQ(en.at("KR"), "South Korea");
    EXPECT_EQ(kr.at("KR"), "대한민국");
}

TEST(LocalizeTexts, EveryQuickChatPhraseHasATextInBothLanguages) {
    rt::FileResources resources;
    Table_QuickChat chat;
    chat.LoadTable(resources);
    ASSERT_TRUE(chat.IsLoaded());
    // An empty table would let the loop pass without checking a single phrase.
    ASSERT_FALSE(chat.Entries().empty());
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const auto kr = PackagedTexts(LocalizeManager::PathKorean);
    for (const auto& [number, labelKey] : chat.Entries()) {
        ASSERT_TRUE(en.contains(labelKey)) << number << " " << labelKey;
        EXPECT_FALSE(en.at(labelKey).empty()) << labelKey;
        EXPECT_TRUE(kr.contains(labelKey)) << labelKey;
    }
}

TEST(LocalizeTexts, FormatTextsCarryTheirPlaceholders) {
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    // Only English is read. That Korean carries the same numbers follows from the test that
    // compares the placeholders of both languages.
    for (const auto& c : FormatKeys) EXPECT_EQ(PlaceholderIndices(en.at(c.key)), c.placeholders) << c.key;
}

TEST(LocalizeTexts, FormatTextsFillInTheirValues) {
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    const std::string inspection = StringUtil::Format(en.at("InstpectionContent"), "02:00 ~ 04:00 UTC");
    EXPECT_NE(inspection.find("02:00 ~ 04:00 UTC"), std::string::npos);
    // The spin result's wait of 3725 s is shown as 1, 2 and 5.
    EXPECT_EQ(StringUtil::Format(en.at("Common_0030"), 1, 2, 5), "1h 2m 5s");
    EXPECT_EQ(StringUtil::Format(en.at("Daily_0102"), 3), "Day 3");
    const std::string share = StringUtil::Format(en.at("buddy_0012"), "Ann", 1234);
    EXPECT_NE(share.find("Ann"), std::string::npos);
    EXPECT_NE(share.find("1234"), std::string::npos);
    for (const auto& c : FormatKeys) {
        // Three values are enough because the highest placeholder in FormatKeys is 2, in
        // Common_0030. Texts with fewer placeholders get surplus values, which Format has to
        // accept. A '{' left in the result means that something was not filled in.
        const std::string filled = StringUtil::Format(en.at(c.key), 7, 8, 9);
        EXPECT_EQ(filled.find('{'), std::string::npos) << c.key << ": " << filled;
    }
}

TEST(LocalizeTexts, TheRulesPagesComeInPairsOfTitleAndText) {
    const auto en = PackagedTexts(LocalizeManager::PathEnglish);
    int pages = 0;
    // Counts pages upward from 1 and stops at the first missing number, so a page behind a gap is
    // neither counted nor checked for its title.
    while (en.contains("GameRule_Page_" + std::to_string(pages + 1))) {
        ++pages;
        EXPECT_TRUE(en.contains("GameRule_Title_" + std::to_string(pages))) << pages;
    }
    EXPECT_GE(pages, 5);
}

// --- the manager ---------------------------------------------------------------------------

class LocalizeManagerTest : public testing::Test {
protected:
    LocalizeManagerTest() : runtime(Services()) {}

    // Static because it runs in the constructor's initializer list, before the runtime exists. It
    // swaps the test resources for the file-based ones, so the manager reads the packaged texts.
    static rt::Services Services() {
        rt::Services services = rt::MakeTestServices();
        services.resources = std::make_unique<rt::FileResources>();
        return services;
    }

    // The texts are loaded by the time AddComponent returns; the tests use the pointer right away,
    // with no Step in between.
    LocalizeManager* Create() { return runtime.CreateObject("Localize")->AddComponent<LocalizeManager>(); }

    // GoogleTest builds a new fixture for each test, so every test here starts with its own
    // runtime.
    rt::Runtime runtime;
};

TEST_F(LocalizeManagerTest, LoadsTheEnglishTextsWhenCreated) {
    // Also shows that no manager is left over from an earlier test.
    EXPECT_EQ(LocalizeManager::Get(), nullptr);
    LocalizeManager* localize = Create();
    EXPECT_EQ(LocalizeManager::Get(), localize);
    EXPECT_EQ(localize->loadedPath(), LocalizeManager::PathEnglish);
    EXPECT_EQ(localize->GetTXT("Error"), "Error");
    EXPECT_EQ(LocalizeManager::TXT("Rank_1"), "1st");
}

TEST_F(LocalizeManagerTest, AnUnknownKeyGivesTheEmptyText) {
    LocalizeManager* localize = Create();
    EXPECT_EQ(localize->GetTXT("No_Such_Key"), "");
    EXPECT_EQ(localize->GetTXT(""), "");
    EXPECT_EQ(localize->GetTXT("error"), "");  // keys compare exactly
    EXPECT_FALSE(localize->HasKey("No_Such_Key"));
}

TEST_F(LocalizeManagerTest, WithoutAManagerTheStaticLookupIsEmpty) {
    EXPECT_EQ(LocalizeManager::TXT("Error"), "");
    rt::GameObject* object = runtime.CreateObject("Localize");
    object->AddComponent<LocalizeManager>();
    EXPECT_EQ(LocalizeManager::TXT("Error"), "Error");
    runtime.Destroy(object);
    // The manager is expected to be gone once the runtime has stepped after Destroy, so the checks
    // come after this call.
    runtime.Step(0.1f);
    EXPECT_EQ(LocalizeManager::Get(), nullptr);
    EXPECT_EQ(LocalizeManager::TXT("Error"), "");
}

TEST_F(LocalizeManagerTest, ALanguageChangeReloadsOnlyWhenThePathChangesAndAlwaysTellsTheObservers) {
    LocalizeManager* localize = Create();
    int told = 0;
    localize->AddObserver([&] { ++told; });
    SystemLanguage language = SystemLanguage::English;
    // The query captures the variable by reference, so assigning to language below is enough to
    // change what the next notification sees.
    localize->SetLanguageQuery([&] { return language; });

    // The path stays the same, yet the observer is told: told counts notifications, not reloads.
    localize->Notify_ChangeLanguage();  // still English: nothing to reload
    EXPECT_EQ(told, 1);
    EXPECT_EQ(localize->GetTXT("Error"), "Error");

    language = SystemLanguage::Korean;
    localize->Notify_ChangeLanguage();
    EXPECT_EQ(told, 2);
    EXPECT_EQ(localize->loadedPath(), LocalizeManager::PathKorean);
    EXPECT_EQ(localize->GetTXT("Error"), "오류");
    EXPECT_EQ(localize->GetTXT("KR"), "대한민국");

    language = SystemLanguage::Japanese;  // any other language reads English
    // The path goes from Korean back to English, so this is a real reload, as the text shows.
    localize->Notify_ChangeLanguage();
    EXPECT_EQ(told, 3);
    EXPECT_EQ(localize->GetTXT("Error"), "Error");
}

TEST_F(LocalizeManagerTest, ObserversAreToldInOrderAndCanBeRemoved) {
    LocalizeManager* localize = Create();
    std::vector<int> calls;
    const auto first = localize->AddObserver([&] { calls.push_back(1); });
    localize->AddObserver([&] { calls.push_back(2); });
    // Loading tells the observers too, even though the language is unchanged.
    localize->LoadJson();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    localize->RemoveObserver(first);
    localize->LoadJson();
    // The vector is not cleared between the loads: {1, 2} from the first, then one more 2 from the
    // observer that remains.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(LocalizeManagerTest, AnObserverMayRemoveItselfWhileBeingTold) {
    LocalizeManager* localize = Create();
    int told = 0;
    // Declared before the lambda and captured by reference, because the id is known only after
    // AddObserver returns. A capture by value would keep the 0.
    LocalizeManager::ObserverId self = 0;
    self = localize->AddObserver([&] {
        ++told;
        localize->RemoveObserver(self);
    });
    // The first load calls the observer, which removes itself while the manager is still telling
    // observers. The second load finds it gone, so told stays at 1.
    localize->LoadJson();
    localize->LoadJson();
    EXPECT_EQ(told, 1);
}

// Broken or missing resources keep what is loaded.
struct BadResourceCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters and digits.
    const char* name;
    std::optional<std::string> koreanText;  // nullopt: the resource is missing
};

class LocalizeBadResource : public testing::TestWithParam<BadResourceCase> {};

TEST_P(LocalizeBadResource, KeepsTheTextsAlreadyLoaded) {
    auto resources = std::make_unique<rt::MemoryResources>();
    // The path has to be the one the manager loads, or there would be no English texts to keep.
    resources->Add("Table/Localize/Localize_EN.json", R"({"Error": "Error", "Alert": "Notice"})");
    // For the missing case nothing is added, so the lookup itself fails rather than the parsing.
    if (GetParam().koreanText) resources->Add("Table/Localize/Localize_KR.json", *GetParam().koreanText);
    rt::Services services = rt::MakeTestServices();
    services.resources = std::move(resources);
    // Services is moved in because it owns the resources through a unique_ptr.
    rt::Runtime runtime(std::move(services));
    auto* localize = runtime.CreateObject("Localize")->AddComponent<LocalizeManager>();
    int told = 0;
    localize->AddObserver([&] { ++told; });
    localize->SetLanguageQuery([] { return SystemLanguage::Korean; });
    localize->Notify_ChangeLanguage();
    // The observer is told even though the Korean load failed; the path and both English entries
    // stay as they were.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(localize->loadedPath(), LocalizeManager::PathEnglish);
    EXPECT_EQ(localize->GetTXT("Alert"), "Notice");
    EXPECT_EQ(localize->cachedDict().size(), 2u);
}

// "NotJson" lacks its closing brace. The array and the string are valid JSON, but their top level
// is not an object. "Empty" is a resource that exists with no content, unlike "Missing".
INSTANTIATE_TEST_SUITE_P(LocalizeResources, LocalizeBadResource,
                         testing::Values(BadResourceCase{"Missing", std::nullopt},
                                         BadResourceCase{"NotJson", std::string("{\"Error\": \"오류\"")},
                                         BadResourceCase{"AnArray", std::string(R"(["Error", "오류"])")},
                                         BadResourceCase{"AString", std::string(R"("오류")")},
                                         BadResourceCase{"Empty", std::string()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Of six members two are kept and four reported. The empty string "E" is still a text, so it
// stays, and "D" is dropped whole, so its inner "x" does not surface.
TEST(LocalizeParse, MembersThatAreNotTextsAreLeftOut) {
    std::vector<std::string> skipped;
    const auto texts = LocalizeManager::ParseTexts(
        R"({"A": "a", "B": 2, "C": null, "D": {"x": "y"}, "E": "", "F": ["f"]})", nullptr, &skipped);
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->size(), 2u);
    EXPECT_EQ(texts->at("A"), "a");
    EXPECT_EQ(texts->at("E"), "");
    // Compared as sets, so the order in which skipped keys are reported does not matter.
    EXPECT_EQ(std::set<std::string>(skipped.begin(), skipped.end()),
              (std::set<std::string>{"B", "C", "D", "F"}));
}

TEST(LocalizeParse, KeepsTextsByteForByte) {
    const auto texts = LocalizeManager::ParseTexts(R"({"K": "줄\n바꿈 \"따옴표\" \u00e9 {0}"})");
    ASSERT_TRUE(texts.has_value());
    EXPECT_EQ(texts->at("K"), "줄\n바꿈 \"따옴표\" é {0}");
}

}  // namespace
