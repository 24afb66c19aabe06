/*
 * Checks the CSV tables, their lookups and the object that holds them in a running game. Loaded
 * fills one table from a resource source, and FromText does the same from a CSV text written in
 * the test. The first group guards the content of the packaged assets, the second feeds small
 * texts for edge cases, and the last reaches the tables through their static Get. That last group
 * depends on order: a Runtime first, then the tables object, then LoadAllTables, because a table
 * that is attached but not loaded answers as if empty.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryResources.h"
#include "shell/LocalizeManager.h"
#include "shell/TableLoaderManager.h"
#include "shell/Table_BetMoney.h"
#include "shell/Table_Country.h"
#include "shell/Table_Define.h"
#include "shell/Table_IngameColor.h"
#include "shell/Table_Picture.h"
#include "shell/Table_QuickChat.h"
#include "shell/Table_SpinBoard.h"

namespace {

// The packaged assets as the game reads them: DORVANI_ASSET_DIR, else the source tree's assets/.
using AssetFolder = rt::FileResources;

// Needs no runtime. The outcome of the load is not checked here, so a missing resource shows up
// only as an empty table whose IsLoaded is false.
template <class Table>
std::unique_ptr<Table> Loaded(const rt::IResources& resources) {
    auto table = std::make_unique<Table>();
    table->LoadTable(resources);
    return table;
}

// A temporary Table supplies the name, so the text lies where LoadTable looks for it, such as
// Table/Table_Define.csv. The resources are destroyed on return, so a table must not keep
// references into them.
template <class Table>
std::unique_ptr<Table> FromText(std::string_view csv) {
    rt::MemoryResources resources;
    resources.Add("Table/" + std::string(Table().TableName()) + ".csv", csv);
    return Loaded<Table>(resources);
}

// --- the packaged tables ----------------------------------------------------------------------

class PackagedTables : public testing::Test {
protected:
    AssetFolder m_assets;
};

TEST_F(PackagedTables, StakeLevelsRiseFromZeroToEleven) {
    const auto table = Loaded<Table_BetMoney>(m_assets);
    ASSERT_TRUE(table->IsLoaded());
    const auto& list = table->GetBetMoneyList();
    ASSERT_EQ(list.size(), 12u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Index, static_cast<int>(i));
        EXPECT_GT(list[i].Reward_2_1, list[i].BetMoney);
        EXPECT_GT(list[i].Reward_4_1, list[i].Reward_2_1);
        // The first row has no predecessor. From the second on both columns must rise strictly, so
        // a repeated stake fails too.
        if (i > 0) {
            EXPECT_GT(list[i].BetMoney, list[i - 1].BetMoney);
            EXPECT_GT(list[i].Reward_4_1, list[i - 1].Reward_4_1);
        }
    }
}

TEST_F(PackagedTables, EveryCountryHasACodeAndAFlagPlusTheNoCountryEntry) {
    const auto table = Loaded<Table_Country>(m_assets);
    EXPECT_EQ(table->GetCountryList().size(), 250u);  // 249 countries and "UN"
    std::set<std::string> codes;
    for (const auto& c : table->GetCountryList()) {
        EXPECT_EQ(c.CountryCode.size(), 2u) << c.CountryCode;
        EXPECT_FALSE(c.CountryIcon.empty()) << c.CountryCode;
        codes.insert(c.CountryCode);
    }
    // The set drops repeats, so 250 codes from 250 rows means that no code occurs twice.
    EXPECT_EQ(codes.size(), 250u);
    ASSERT_NE(table->GetCountryInfo("UN"), nullptr);
    ASSERT_NE(table->GetCountryInfo("KR"), nullptr);
    EXPECT_EQ(table->GetCountryInfo("KR")->GetCountryFlag(), "Texture/Flags/Flag_KR");
    // Codes are matched with their case.
    EXPECT_EQ(table->GetCountryInfo("kr"), nullptr);
}

TEST_F(PackagedTables, TokenTimesAreInMilliseconds) {
    const auto table = Loaded<Table_Define>(m_assets);
    EXPECT_EQ(table->GetValue("Marker_StartAniTime"), 500);
    EXPECT_EQ(table->GetValue("Marker_AttackAniTime"), 850);
    EXPECT_EQ(table->GetValue("Marker_TotalAniTime"), 600);
    EXPECT_EQ(table->GetValue("Marker_AniTime"), 150);
    // An unknown key reads as 0, which a caller cannot tell from a stored 0 by GetValue alone.
    EXPECT_EQ(table->GetValue("Absent"), 0);
}

TEST_F(PackagedTables, SixColourSetsInSeatOrder) {
    const auto table = Loaded<Table_IngameColor>(m_assets);
    ASSERT_EQ(table->ColorSets().size(), 6u);
    // Channels run from 0 to 1, so each expected byte is divided by 255: 0x2F is 47, which gives
    // about 0.184. The keys are the positions passed to GetColorSet.
    const std::map<int, rt::Color> base{{0, {0x2F / 255.f, 0x80 / 255.f, 0xED / 255.f, 1}},
                                        {1, {0xEB / 255.f, 0x57 / 255.f, 0x57 / 255.f, 1}},
                                        {2, {0x27 / 255.f, 0xAE / 255.f, 0x60 / 255.f, 1}},
                                        {3, {0xF2 / 255.f, 0xC9 / 255.f, 0x4C / 255.f, 1}},
                                        {4, {0x9B / 255.f, 0x51 / 255.f, 0xE0 / 255.f, 1}},
                                        {5, {0xF2 / 255.f, 0x99 / 255.f, 0x4A / 255.f, 1}}};
    for (const auto& [position, colour] : base) {
        const auto* set = table->GetColorSet(position);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->index, position);
        EXPECT_FLOAT_EQ(set->homePanel.r, colour.r);
        EXPECT_FLOAT_EQ(set->homePanel.g, colour.g);
        EXPECT_FLOAT_EQ(set->homePanel.b, colour.b);
        // Blue alone is enough to tell the sets apart, since the six base colours all differ in
        // that channel.
        EXPECT_FLOAT_EQ(set->dice.b, colour.b);
        // These are the names GetColor accepts, which differ from the field names, as HomePanel
        // does from homePanel. Dice is left out because GetColor has no entry for it.
        for (auto name : {"HomePanel", "Panel_BG", "Panel_Inner", "StartPanel", "StartPanelBG",
                          "StartPointBG1", "StartPointBG2", "Block", "Block_BG", "Arrow", "Triangle",
                          "TriangleBG", "PlayerNameBG", "Escape"}) {
            // Ends the test before the next line dereferences an empty optional, which would be
            // undefined behaviour.
            ASSERT_TRUE(set->GetColor(name).has_value()) << name;
            const rt::Color c = *set->GetColor(name);
            // Every cell was filled: none fell back to white.
            EXPECT_FALSE(c.r == 1 && c.g == 1 && c.b == 1) << name << " of set " << position;
        }
    }
}

TEST_F(PackagedTables, PicturesQuickChatAndWheelSlots) {
    const auto pictures = Loaded<Table_Picture>(m_assets);
    ASSERT_GE(pictures->GetPictureList().size(), 12u);
    EXPECT_EQ(pictures->GetPictureList().front().Index, 1);
    ASSERT_NE(pictures->GetPictureInfo(1), nullptr);
    EXPECT_EQ(pictures->GetPictureInfo(1)->GetPicture(), "Texture/ProfilePic/ProfilePic_01");
    // Pictures are numbered from 1, so 0 finds nothing.
    EXPECT_EQ(pictures->GetPictureInfo(0), nullptr);

    const auto chat = Loaded<Table_QuickChat>(m_assets);
    ASSERT_GE(chat->Entries().size(), 10u);
    for (const auto& [index, key] : chat->Entries()) EXPECT_EQ(chat->GetValue(index), key);
    EXPECT_EQ(chat->GetValue(1), "QuickChat_0001");
    EXPECT_EQ(chat->GetValue(999), "");

    const auto wheel = Loaded<Table_SpinBoard>(m_assets);
    ASSERT_EQ(wheel->DataList().size(), 16u);
    // Slots are numbered 1 to 16 while the list counts from 0, hence the + 1 below. GetProductInfo
    // takes the slot number, so 16 is the last one and 17 finds nothing.
    for (std::size_t i = 0; i < wheel->DataList().size(); ++i) {
        EXPECT_EQ(wheel->DataList()[i].Index, static_cast<int>(i) + 1);
        // An absent column reads as 0, so asking for more than 0 also catches a renamed header in
        // the packaged file.
        EXPECT_GT(wheel->DataList()[i].coinValue, 0);
        EXPECT_GT(wheel->DataList()[i].ratio, 0);
    }
    ASSERT_NE(wheel->GetProductInfo(16), nullptr);
    EXPECT_EQ(wheel->GetProductInfo(17), nullptr);
}

// --- lookups and bad input ---------------------------------------------------------------------

constexpr std::string_view kBetHeader = "Index,BetMoney,Reward_4_1,Reward_4_2,Reward_2_1\nint\nnote\n";

// The five rows have the indexes 0 to 4. Stepping on from 4 or back from 0 returns the same row
// instead of null, and the unknown index 99 steps to the last row. GetBetMoneyInfo is strict: 5
// gives null.
TEST(BetMoneySteps, NextAndPreviousStopAtTheEnds) {
    const auto table = FromText<Table_BetMoney>(std::string(kBetHeader) +
                                                "0,10,1,1,1\n1,20,1,1,1\n2,30,1,1,1\n"
                                                "3,40,1,1,1\n4,50,1,1,1\n");
    ASSERT_EQ(table->GetBetMoneyList().size(), 5u);
    EXPECT_EQ(table->GetNextBetMoney(4)->Index, 4);
    EXPECT_EQ(table->GetNextBetMoney(2)->Index, 3);
    EXPECT_EQ(table->GetNextBetMoney(99)->Index, 4);
    EXPECT_EQ(table->GetPrevBetMoney(0)->Index, 0);
    EXPECT_EQ(table->GetPrevBetMoney(3)->Index, 2);
    EXPECT_EQ(table->GetBetMoneyInfo(5), nullptr);
    EXPECT_EQ(table->GetBetMoneyInfo(2)->BetMoney, 30);
}

// With no data rows each lookup gives its own kind of nothing: null for a row, 0 from
// Table_Define, an empty text from Table_QuickChat. GetNextBetMoney also returns null here, as
// there is no last row to stop at.
TEST(TableLoading, AHeaderWithTwoNoteLinesAndNoRowsIsEmpty) {
    EXPECT_TRUE(FromText<Table_BetMoney>(kBetHeader)->GetBetMoneyList().empty());
    EXPECT_EQ(FromText<Table_BetMoney>(kBetHeader)->GetNextBetMoney(0), nullptr);
    EXPECT_EQ(FromText<Table_Country>("CountryCode,CountryIcon\na\nb\n")->GetCountryInfo("UN"), nullptr);
    EXPECT_EQ(FromText<Table_Define>("Key,Value\na\nb\n")->GetValue("Marker_AniTime"), 0);
    EXPECT_EQ(FromText<Table_QuickChat>("Index,LabelKey\na\nb\n")->GetValue(1), "");
    EXPECT_EQ(FromText<Table_Picture>("Index,PictureIcon\na\nb\n")->GetPictureInfo(1), nullptr);
    EXPECT_EQ(FromText<Table_SpinBoard>("Index,CoinValue,Ratio\na\nb\n")->GetProductInfo(1), nullptr);
    EXPECT_EQ(FromText<Table_IngameColor>("Index,HomePanel\na\nb\n")->GetColorSet(0), nullptr);
}

// Lines two and three are dropped by position, not by content: Key_A and Key_B look like data and
// still read as 0. A table text therefore needs two filler lines before its first real row, which
// is why the other texts here carry x and y.
TEST(TableLoading, TheTwoNoteLinesAreSkippedWhateverTheyHold) {
    const auto table = FromText<Table_Define>("Key,Value\nKey_A,1\nKey_B,2\nKey_C,3\n");
    EXPECT_EQ(table->GetValue("Key_A"), 0);
    EXPECT_EQ(table->GetValue("Key_B"), 0);
    EXPECT_EQ(table->GetValue("Key_C"), 3);
}

// Cells are found by header name, not by position: the second column is called Coins instead of
// CoinValue, so its 500 is not picked up.
TEST(TableLoading, AnAbsentColumnReadsAsZeroOrEmpty) {
    const auto table = FromText<Table_SpinBoard>("Index,Coins\nx\ny\n1,500\n");
    ASSERT_EQ(table->DataList().size(), 1u);
    EXPECT_EQ(table->DataList()[0].coinValue, 0);
    const auto countries = FromText<Table_Country>("CountryCode\nx\ny\nKR\n");
    EXPECT_EQ(countries->GetCountryInfo("KR")->CountryIcon, "");
}

// The row "1" ends after its first cell. It is kept with 0 for what is missing, and the next row
// still puts 200 in the right field.
TEST(TableLoading, AShortRowDoesNotStopTheTable) {
    const auto table = FromText<Table_SpinBoard>("Index,CoinValue,Ratio\nx\ny\n1\n2,200,5\n");
    ASSERT_EQ(table->DataList().size(), 2u);
    EXPECT_EQ(table->DataList()[0].coinValue, 0);
    EXPECT_EQ(table->DataList()[1].coinValue, 200);
}

// The later A,3 is ignored and does not replace A,1. In the chat table the repeat is not listed
// either: three rows leave two entries, with Second still in place 1.
TEST(TableLoading, ARepeatedKeyKeepsTheFirstPair) {
    const auto define = FromText<Table_Define>("Key,Value\nx\ny\nA,1\nB,2\nA,3\n");
    EXPECT_EQ(define->GetValue("A"), 1);
    EXPECT_EQ(define->GetValue("B"), 2);
    const auto chat = FromText<Table_QuickChat>("Index,LabelKey\nx\ny\n1,First\n2,Second\n1,Again\n");
    EXPECT_EQ(chat->GetValue(1), "First");
    ASSERT_EQ(chat->Entries().size(), 2u);
    EXPECT_EQ(chat->Entries()[1].second, "Second");
}

TEST(TableLoading, ColourCellsReadAsOpaqueColoursOrWhite) {
    // Row 0 holds a good colour, an empty cell and zz, which is not a hex number. The last two
    // turn white instead of failing the row.
    const auto table =
        FromText<Table_IngameColor>("Index,HomePanel,Dice,Arrow\nx\ny\n0,FF0000,,zz\n1,00ff00,0000FF,\n");
    ASSERT_EQ(table->ColorSets().size(), 2u);
    const auto* red = table->GetColorSet(0);
    EXPECT_EQ(red->homePanel, (rt::Color{1, 0, 0, 1}));
    EXPECT_EQ(red->dice, (rt::Color{1, 1, 1, 1}));
    EXPECT_EQ(red->arrow, (rt::Color{1, 1, 1, 1}));
    EXPECT_EQ(red->escape, (rt::Color{1, 1, 1, 1}));  // no such column
    // This enum counts from 1 while the sets count from 0, so the enum overload takes one off:
    // Area2 finds set 1, and Area3 asks for set 2, which does not exist. A plain int is used as it
    // is.
    enum class Area { Area1 = 1, Area2 = 2, Area3 = 3 };
    EXPECT_EQ(table->GetColorSet(Area::Area1), red);
    EXPECT_EQ(table->GetColorSet(Area::Area2)->dice, (rt::Color{0, 0, 1, 1}));
    EXPECT_EQ(table->GetColorSet(Area::Area3), nullptr);
    EXPECT_EQ(table->GetColorSet(2), nullptr);
    EXPECT_EQ(table->GetColorSet(-1), nullptr);
    // An unknown name gives an empty optional, unlike an unreadable cell, which gives white. Dice
    // counts as unknown although the set has a dice field.
    EXPECT_FALSE(red->GetColor("Dice").has_value());
    EXPECT_FALSE(red->GetColor("Unknown").has_value());
}

// The table holds a row before the failing load, so this also shows that the old content is
// cleared and does not linger as stale data.
TEST(TableLoading, AMissingResourceLeavesTheTableEmptyAndNotLoaded) {
    rt::MemoryResources none;
    auto table = FromText<Table_Define>("Key,Value\nx\ny\nA,1\n");
    table->LoadTable(none);
    EXPECT_FALSE(table->IsLoaded());
    EXPECT_EQ(table->GetValue("A"), 0);
}

// --- the persistent tables object -------------------------------------------------------------

class TablesObject : public testing::Test {
protected:
    // Sets the resources and leaves the other services at their defaults. Ownership moves along
    // into the Runtime, so a test that wants to change the store later must take a raw pointer
    // first.
    static rt::Services WithResources(std::unique_ptr<rt::IResources> resources) {
        rt::Services services;
        services.resources = std::move(resources);
        return services;
    }
};

TEST_F(TablesObject, LoadAllTablesReadsEveryTableOnceAndGetFindsThem) {
    rt::Runtime runtime(WithResources(std::make_unique<AssetFolder>()));
    TableLoaderManager::CreateTablesObject(runtime);
    ASSERT_NE(TableLoaderManager::Get(), nullptr);
    EXPECT_EQ(Table_Define::Get()->GetValue("Marker_AniTime"), 0);  // empty until loaded
    TableLoaderManager::Get()->LoadAllTables();
    // Counts the tables that CreateTablesObject attaches; adding another one there changes this
    // number.
    EXPECT_EQ(TableLoaderManager::Get()->GameTables().size(), 7u);
    for (IBaseTable* table : TableLoaderManager::Get()->GameTables())
        EXPECT_TRUE(table->IsLoaded()) << table->TableName();
    EXPECT_EQ(Table_Define::Get()->GetValue("Marker_AniTime"), 150);
    EXPECT_EQ(Table_BetMoney::Get()->GetBetMoneyList().size(), 12u);
    EXPECT_EQ(Table_Country::Get()->GetCountryList().size(), 250u);
    EXPECT_EQ(Table_SpinBoard::Get()->DataList().size(), 16u);
    EXPECT_NE(Table_IngameColor::Get()->GetColorSet(5), nullptr);
    EXPECT_NE(Table_Picture::Get()->GetPictureInfo(12), nullptr);
    EXPECT_EQ(Table_QuickChat::Get()->GetValue(10), "QuickChat_0010");
}

TEST_F(TablesObject, ASecondLoadAllTablesReadsNothingAgain) {
    auto resources = std::make_unique<rt::MemoryResources>();
    // Stays usable after the move below because the store lives on inside the runtime's services.
    rt::MemoryResources* store = resources.get();
    store->Add("Table/Table_Define.csv", "Key,Value\nx\ny\nA,1\n");
    rt::Runtime runtime(WithResources(std::move(resources)));
    TableLoaderManager::CreateTablesObject(runtime);
    TableLoaderManager::Get()->LoadAllTables();
    // Offers A,2 under the same path before the second call, yet the lookup must still give 1.
    store->Add("Table/Table_Define.csv", "Key,Value\nx\ny\nA,2\n");
    TableLoaderManager::Get()->LoadAllTables();
    EXPECT_EQ(Table_Define::Get()->GetValue("A"), 1);
}

// One table has a resource here. The missing ones must not stop the loop, whatever their place in
// it.
TEST_F(TablesObject, MissingTablesStayEmptyWhileTheOthersLoad) {
    auto resources = std::make_unique<rt::MemoryResources>();
    resources->Add("Table/Table_QuickChat.csv", "Index,LabelKey\nx\ny\n3,Hi\n");
    rt::Runtime runtime(WithResources(std::move(resources)));
    TableLoaderManager::CreateTablesObject(runtime);
    TableLoaderManager::Get()->LoadAllTables();
    EXPECT_EQ(Table_QuickChat::Get()->GetValue(3), "Hi");
    EXPECT_TRUE(Table_QuickChat::Get()->IsLoaded());
    EXPECT_FALSE(Table_Define::Get()->IsLoaded());
    EXPECT_TRUE(Table_BetMoney::Get()->GetBetMoneyList().empty());
}

// Builds the hierarchy by hand to show that LoadAllTables searches below its own object and not
// just on it.
TEST_F(TablesObject, TablesOnChildObjectsAreFoundAndLoadedInAttachOrder) {
    auto resources = std::make_unique<rt::MemoryResources>();
    resources->Add("Table/Table_Define.csv", "Key,Value\nx\ny\nA,7\n");
    rt::Runtime runtime(WithResources(std::move(resources)));
    rt::GameObject* root = runtime.CreateObject("tables");
    root->SetTag("tables");
    auto* manager = root->AddComponent<TableLoaderManager>();
    rt::GameObject* child = runtime.CreateObject("define", root);
    child->AddComponent<Table_Define>();
    rt::GameObject* hidden = runtime.CreateObject("hidden", root);
    hidden->AddComponent<Table_Picture>();
    // Tables on an inactive object are passed over: two are attached, but GameTables holds one.
    hidden->SetActive(false);
    manager->LoadAllTables();
    ASSERT_EQ(manager->GameTables().size(), 1u);
    EXPECT_EQ(Table_Define::Get()->GetValue("A"), 7);
}

TEST_F(TablesObject, ANewRuntimeFindsItsOwnTables) {
    // The runtime is destroyed at the end of each pass, so Get must not hand out a pointer
    // remembered from the pass before: the second one has to read 2 from a new table.
    for (int value : {1, 2}) {
        auto resources = std::make_unique<rt::MemoryResources>();
        resources->Add("Table/Table_Define.csv", "Key,Value\nx\ny\nA," + std::to_string(value) + "\n");
        rt::Runtime runtime(WithResources(std::move(resources)));
        TableLoaderManager::CreateTablesObject(runtime);
        TableLoaderManager::Get()->LoadAllTables();
        EXPECT_EQ(Table_Define::Get()->GetValue("A"), value);
    }
    EXPECT_EQ(Table_Define::Get(), nullptr);  // no runtime left
}

// The name is looked up on each call and not stored in the row, so the same pointer gives an empty
// text first and the real name once a LocalizeManager exists. That pointer leads into countries,
// which must outlive it.
TEST_F(TablesObject, ACountryNameIsTheTextOfItsCode) {
    rt::Runtime runtime(WithResources(std::make_unique<AssetFolder>()));
    const auto countries = Loaded<Table_Country>(*runtime.Resources());
    const auto* korea = countries->GetCountryInfo("KR");
    ASSERT_NE(korea, nullptr);
    EXPECT_EQ(korea->GetCountryName(), "");  // no texts yet
    runtime.CreateObject("Manager")->AddComponent<LocalizeManager>();
    // Without this check the comparison below would also pass if both sides were empty.
    EXPECT_FALSE(korea->GetCountryName().empty());
    EXPECT_EQ(korea->GetCountryName(), LocalizeManager::TXT("KR"));
}

}  // namespace
