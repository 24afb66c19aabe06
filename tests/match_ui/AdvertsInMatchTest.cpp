// The adverts around matches on this device: the top banner while one runs, the interstitial on
// leaving it, the centre banner in the exit popup however the popup is closed.
#include "MatchUIFixture.h"
#include "network/MainMessageHandler.h"
#include "platform/GoogleADMobManager.h"
#include "platform/GoogleADMobManager_Banner.h"
#include "platform/GoogleADMobManager_Interstitial.h"
#include "platform/HouseAdvertisingKit.h"
#include "platform/PlatformKits.h"
#include "shell/SW_TAG.h"

// Sets up a persistent manager object with the advert components, puts a house advert kit behind
// them and goes to the lobby, where each test begins. The tests then start matches, open popups
// and leave, and look for the advert nodes in the scene. The kit has to be installed before
// InitADMob runs, so that the advert components start up with it in place.
class AdvertsInMatch : public MatchUIFixture {
public:
    AdvertsInMatch() {
        rt::GameObject* manager = runtime->CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        // The tests move between the lobby and match scenes, and the manager with its advert
        // components has to outlive each change.
        runtime->DontDestroyOnLoad(manager);
        manager->AddComponent<MainMessageHandler>();
        GoogleADMobManager::AddComponents(*manager);
        auto kit = std::make_unique<platform::HouseAdvertisingKit>(2.f);
        // The raw pointer is taken before ownership moves to PlatformKits. It lets a test change
        // what the kit will fill later on.
        house = kit.get();
        PlatformKits::Get().SetAds(std::move(kit));
        GoogleADMobManager::Get()->InitADMob();
        GoToLobby();
    }
    bool TopBanner() { return Shown("HouseAds/BannerTop"); }
    bool CenterBanner() { return Shown("HouseAds/BannerCenter"); }
    platform::HouseAdvertisingKit* house = nullptr;
};

// The parameter picks the kind of match: true plays against the computer, false is a local match.
class OfflineKinds : public AdvertsInMatch, public testing::WithParamInterface<bool> {
public:
    void Start() { GetParam() ? StartAI(2) : StartLocal(2); }
};

TEST_P(OfflineKinds, CarryTheTopBannerAndLeaveThroughTheInterstitial) {
    EXPECT_FALSE(TopBanner());
    Start();
    EXPECT_TRUE(TopBanner());
    EXPECT_TRUE(Shown("TopPanel/Bar/BtnExit"));
    Screen().LoadLobby();
    // Checked before any frame runs: the banner is told to stop as soon as leaving begins, not
    // when the lobby has loaded.
    EXPECT_FALSE(GoogleADMobManager_BannerTop::Get()->isShowTime);
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
    EXPECT_FALSE(TopBanner());
    EXPECT_TRUE(Shown("HouseAds/Interstitial"));  // over the lobby, until closed
    ASSERT_TRUE(Click("HouseAds/Interstitial/BtnClose"));
    EXPECT_FALSE(Shown("HouseAds/Interstitial"));
}

TEST_P(OfflineKinds, LeaveStraightOnWhenTheInterstitialHasNotLoaded) {
    house->fill.interstitial = false;
    // Asks again once the fill is off, so this request finds nothing to load and leaving has no
    // interstitial to show.
    GoogleADMobManager_Interstitial::Get()->RequestInterstitial();
    Start();
    Screen().LoadLobby();
    Step(2);
    EXPECT_EQ(runtime->CurrentSceneName(), "Scene_Lobby");
    EXPECT_FALSE(Shown("HouseAds/Interstitial"));
}

INSTANTIATE_TEST_SUITE_P(ComputerAndLocal, OfflineKinds, testing::Bool());

// Closes the popup in three ways, by Cancel, by CloseLastPopup and by OK, opening it afresh each
// time. The banner must go with each of them.
TEST_F(AdvertsInMatch, TheExitPopupHoldsTheCentreBannerUntilItCloses) {
    StartAI(2);
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    ASSERT_TRUE(Shown("UIPopup_ExitGameAD"));
    EXPECT_TRUE(CenterBanner());
    EXPECT_TRUE(runtime->Find("UIPopup_ExitGameAD")->GetComponent<UIPopup_ExitGameAD>()->tall);
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnCancel"));
    EXPECT_FALSE(CenterBanner());
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    EXPECT_TRUE(CenterBanner());
    ASSERT_TRUE(UIPopupHandler::Get()->CloseLastPopup());  // what the back key does: the banner goes too
    EXPECT_FALSE(Shown("UIPopup_ExitGameAD"));
    EXPECT_FALSE(CenterBanner());
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnOk"));
    EXPECT_FALSE(CenterBanner());
}

TEST_F(AdvertsInMatch, TheQuitQuestionInTheLobbyShowsTheCentreBannerToo) {
    UIPopupHandler::Get()->OpenPopup(POPUP_TYPE::EXITGAME_AD);
    Step();
    EXPECT_EQ(Label("UIPopup_ExitGameAD/Card/Title"), "Quit Game");
    EXPECT_TRUE(CenterBanner());
    ASSERT_TRUE(Click("UIPopup_ExitGameAD/Card/BtnCancel"));
    EXPECT_FALSE(CenterBanner());
}

TEST_F(AdvertsInMatch, WithoutAdvertsTheExitPopupStaysCompact) {
    // Clearing this flag makes the adverts count as not set up, and the popup then opens without
    // its tall layout.
    runtime->Find("Manager")->GetComponent<GoogleADMobManager>()->alreadyInitialize = false;
    StartAI(2);
    ASSERT_TRUE(Click("TopPanel/Bar/BtnExit"));
    EXPECT_FALSE(runtime->Find("UIPopup_ExitGameAD")->GetComponent<UIPopup_ExitGameAD>()->tall);
    EXPECT_FALSE(CenterBanner());
}
