// The advertising adapter over the house kit: banners follow the last wish whenever they load,
// the interstitial shows only when loaded and comes back a second after each close, and each
// rewarded-video result reaches the main message queue as a RewardVideoMsg of its kind.
#include <thread>

#include "PlatformFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformLog.h"
#include "runtime/Button.h"
#include "support/LogCapture.h"

namespace {

// Looks for the text anywhere within a line, so whatever the log puts around a message does not
// matter.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

class Banners : public PlatformFixture {};

TEST_F(Banners, AreSetUpOnceAtTheFirstSignInWithTheBuildsUnitIds) {
    InitAds();
    auto* top = GoogleADMobManager_BannerTop::Get();
    ASSERT_TRUE(top->isLoaded);
    EXPECT_EQ(top->bannerUnitId, "house-banner-top");
    EXPECT_EQ(GoogleADMobManager_BannerCenter::Get()->bannerUnitId, "house-banner-center");
    EXPECT_EQ(GoogleADMobManager_Interstitial::Get()->adUnitId, "house-interstitial");
    EXPECT_EQ(GoogleADMobManager_Reward::Get()->rewardUnitId, "house-reward");
    // The address serves as the view's identity: if the second InitADMob built a new view, the
    // adapter would hold another pointer. Screens and earlier wishes hang on the first one.
    platform::IBannerView* first = top->bannerView.get();
    GoogleADMobManager::Get()->InitADMob();  // a second sign-in in the same run
    EXPECT_EQ(top->bannerView.get(), first);
}

TEST_F(Banners, TestModeUsesTheTestUnits) {
    // Has to be set before InitAds, because the unit ids are chosen during set-up and a repeated
    // InitADMob leaves the existing views alone.
    GoogleADMobManager::Get()->m_isTestMode = true;
    InitAds();
    EXPECT_EQ(GoogleADMobManager_BannerTop::Get()->bannerUnitId, "house-test-banner-top");
    EXPECT_EQ(GoogleADMobManager_Reward::Get()->rewardUnitId, "house-test-reward");
}

// InitAds(false) runs no frames, so the load is still pending when Show is called. Show must
// remember the wish, and the load that completes within the next two frames acts on it.
TEST_F(Banners, ShownBeforeLoadingShowWhenTheyLoad) {
    InitAds(false);
    GoogleADMobManager_BannerTop::Get()->Show();
    EXPECT_FALSE(Shown("HouseAds/BannerTop"));
    Step(2);
    EXPECT_TRUE(Shown("HouseAds/BannerTop"));
}

// The later Hide outweighs the earlier Show, although the banner does load. Once it is loaded,
// Show works at once, without a frame in between.
TEST_F(Banners, HiddenBeforeLoadingStayHiddenWhenTheyLoad) {
    InitAds(false);
    GoogleADMobManager_BannerCenter::Get()->Show();
    GoogleADMobManager_BannerCenter::Get()->Hide();
    Step(2);
    EXPECT_TRUE(GoogleADMobManager_BannerCenter::Get()->isLoaded);
    EXPECT_FALSE(Shown("HouseAds/BannerCenter"));
    GoogleADMobManager_BannerCenter::Get()->Show();
    EXPECT_TRUE(Shown("HouseAds/BannerCenter"));
}

TEST_F(Banners, ThatFailToLoadAreNeverShown) {
    house->fill.banners = false;
    // Capturing starts before InitAds, because the two frames it runs are where the failed load is
    // reported.
    testsupport::LogCapture log(platform::PLATFORM);
    InitAds();
    GoogleADMobManager_BannerTop::Get()->Show();
    Step();
    EXPECT_FALSE(GoogleADMobManager_BannerTop::Get()->isLoaded);
    EXPECT_FALSE(Shown("HouseAds/BannerTop"));
    EXPECT_TRUE(Contains(log.Lines(), "HandleFailedToReceiveAd event received with message: "));
}

// Set-up stops early and leaves alreadyInitialize false, so the adapters have no views. Show must
// cope with that, since screens call it without asking whether adverts exist.
TEST_F(Banners, WithoutAnApplicationIdNothingIsSetUp) {
    PlatformConfig::Get().adAppId = std::string(PlatformConfig::Unexpected);
    PlatformConfig::Get().loaded = true;
    InitAds();
    EXPECT_FALSE(GoogleADMobManager::Get()->alreadyInitialize);
    GoogleADMobManager_BannerTop::Get()->Show();
    Step();
    EXPECT_FALSE(Shown("HouseAds/BannerTop"));
}

class Interstitial : public PlatformFixture {};

// A request made too early is dropped, not kept as it is for banners: it logs and leaves nothing
// waiting to pop up over a later screen.
TEST_F(Interstitial, NotYetLoadedIsLoggedAndNothingShows) {
    InitAds(false);
    testsupport::LogCapture log(platform::PLATFORM);
    GoogleADMobManager_Interstitial::Get()->ShowInterstitial();
    Step();
    EXPECT_TRUE(Contains(log.Lines(), "Interstitial is not ready yet"));
    EXPECT_FALSE(Shown("HouseAds/Interstitial"));
}

TEST_F(Interstitial, ShowsOnceLoadedAndIsRequestedAgainASecondAfterItsClose) {
    InitAds();
    GoogleADMobManager_Interstitial::Get()->ShowInterstitial();
    Step();
    ASSERT_TRUE(Shown("HouseAds/Interstitial"));
    ASSERT_TRUE(Click("HouseAds/Interstitial/BtnClose"));
    EXPECT_FALSE(Shown("HouseAds/Interstitial"));
    auto& adapter = *GoogleADMobManager_Interstitial::Get();
    EXPECT_FALSE(adapter.interstitial->IsLoaded());  // one showing per load
    StepSeconds(0.5f);
    EXPECT_FALSE(adapter.interstitial->IsLoaded());
    // 0.5 s after the close is still inside the one-second wait; another 0.6 s makes 1.1 s and
    // passes it. The two frames that follow let the new load complete.
    StepSeconds(0.6f);
    Step(2);
    EXPECT_TRUE(adapter.interstitial->IsLoaded());
    adapter.ShowInterstitial();
    EXPECT_TRUE(Shown("HouseAds/Interstitial"));
}

// --- rewarded videos -----------------------------------------------------------------------

class RewardVideo : public PlatformFixture {
public:
    // ShowVideo refuses a kind with nothing left, so these counts start at 1 to let every kind
    // through. spinAds stays 0. The recording host reads them through a reference, so a test can
    // still change them later.
    RewardVideo() {
        host.ads = 1;
        host.adsCrystal = 1;
        host.spin = 1;
        InitAds();
    }
    GoogleADMobManager_Reward& Reward() { return *GoogleADMobManager_Reward::Get(); }
    bool LoadingShown() { return Shown("uiroot_popup/Loading/LoadingLarge"); }
    // Plays the house clip out, then closes it.
    void WatchToTheEnd() {
        Step(2);
        // A failed ASSERT leaves just this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(Shown("HouseAds/RewardVideo"));
        // The house clip lasts 2 s, so 2.1 s is just past its end.
        StepSeconds(house->videoSeconds + 0.1f);
        EXPECT_EQ(Label("HouseAds/RewardVideo/Countdown"), "Reward earned: close to collect it");
        // Playing to the end only earns the reward; the result is sent when the video is closed.
        // The frame after it lets the message queue deliver that result.
        ASSERT_TRUE(Click("HouseAds/RewardVideo/BtnClose"));
        Step();
    }
};

struct VideoCase {
    REWARDVIDEOTYPE kind;
};

class RewardResults : public RewardVideo, public testing::WithParamInterface<VideoCase> {};

// Gives the kind as its enum number, the form in which ResultText writes it.
std::string Kind(const VideoCase& c) {
    return std::to_string(int(c.kind));
}

// The loading overlay covers the wait from the request on and must be gone once the result has
// arrived. Exactly one entry is expected, so a reward followed by a close must not count as two
// results.
TEST_P(RewardResults, AWatchedVideoIsASuccessOfItsKind) {
    Reward().ShowVideo(GetParam().kind);
    EXPECT_TRUE(LoadingShown());
    WatchToTheEnd();
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Calls(), std::vector<std::string>{"SUCCESS " + Kind(GetParam())});
}

TEST_P(RewardResults, AVideoClosedEarlyIsAForcedClose) {
    Reward().ShowVideo(GetParam().kind);
    Step(2);
    ASSERT_TRUE(Shown("HouseAds/RewardVideo"));
    // Half of the 2 s clip leaves 1 s on the countdown.
    StepSeconds(house->videoSeconds / 2);
    EXPECT_EQ(Label("HouseAds/RewardVideo/Countdown"), "Reward in 1 s");
    ASSERT_TRUE(Click("HouseAds/RewardVideo/BtnClose"));
    StepSeconds(house->videoSeconds);  // the clip's end no longer counts
    EXPECT_EQ(Calls(), std::vector<std::string>{"FORCE_CLOSE " + Kind(GetParam())});
    EXPECT_FALSE(LoadingShown());
}

// The failure travels the same way as a success, with the kit's text in errorMsg. The request ends
// there, and the overlay must close with it or the player would be stuck behind it.
TEST_P(RewardResults, NoVideoIsALoadFailureWithTheKitsText) {
    house->fill.videoAvailable = false;
    Reward().ShowVideo(GetParam().kind);
    Step(3);
    EXPECT_FALSE(Shown("HouseAds/RewardVideo"));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Calls(),
              std::vector<std::string>{"LOADFAIL " + Kind(GetParam()) + " No house video is available"});
    // A video that loads later is not shown unasked.
    house->fill.videoAvailable = true;
    Step(3);
    EXPECT_FALSE(Shown("HouseAds/RewardVideo"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardResults,
                         testing::Values(VideoCase{REWARDVIDEOTYPE::REWARD_VIDEO_COIN},
                                         VideoCase{REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL},
                                         VideoCase{REWARDVIDEOTYPE::DAILY_DOULE},
                                         VideoCase{REWARDVIDEOTYPE::SPIN_AGAIN}));

TEST_F(RewardVideo, TheResultGoesThroughTheMainMessageQueue) {
    Reward().ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
    Step(2);
    StepSeconds(house->videoSeconds + 0.1f);
    // Closing raises the kit's event; the request waits for the queue at the frame's end.
    rt::GameObject* close = runtime->Find("HouseAds/RewardVideo/BtnClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<rt::Button>()->Click();
    // No frame runs between the click and this check, so the result is seen waiting in the queue:
    // one message pending and nothing delivered.
    EXPECT_EQ(MainMessageHandler::Get()->PendingCount(), 1u);
    EXPECT_TRUE(Calls().empty());
    Step();
    EXPECT_EQ(Calls(), std::vector<std::string>{"SUCCESS 0"});
}

TEST_F(RewardVideo, IsRefusedSilentlyWhenNothingOfItsKindIsLeft) {
    // Lowered after set-up, which shows that the count is read at the time of the request.
    host.ads = 0;
    Reward().ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
    Step(3);
    EXPECT_FALSE(LoadingShown());
    EXPECT_FALSE(Shown("HouseAds/RewardVideo"));
    EXPECT_TRUE(Calls().empty());
}

// A spin left is enough for this kind, even with spinAds at 0; the video-spin count alone must not
// refuse it.
TEST_F(RewardVideo, AnotherSpinIsOfferedWithAFreeSpinLeftButNoVideoSpin) {
    host.spin = 1;
    host.spinAds = 0;
    Reward().ShowVideo(REWARDVIDEOTYPE::SPIN_AGAIN);
    Step(2);
    EXPECT_TRUE(Shown("HouseAds/RewardVideo"));
    host.spin = 0;
    Reward().ShowVideo(REWARDVIDEOTYPE::SPIN_AGAIN);  // no spins at all: refused, the clip plays on
    EXPECT_EQ(Reward().m_curRewardType, REWARDVIDEOTYPE::SPIN_AGAIN);
}

TEST_F(RewardVideo, WithoutTheAdapterSetUpOnlyLogs) {
    // The base fixture has already set the adverts up, so this test starts over with a new runtime
    // and leaves out InitAds. The old runtime goes first, and manager and layer are assigned again
    // because they referred to its objects.
    runtime.reset();
    rt::Services services = rt::MakeTestServices(&doubles);
    services.resources = std::make_unique<rt::FileResources>();
    runtime = std::make_unique<rt::Runtime>(std::move(services));
    PlatformHost::Set(std::make_unique<RecordingHost>(host));
    manager = runtime->CreateObject("Manager");
    manager->SetTag(std::string(SW_TAG::MANAGER));
    manager->AddComponent<MainMessageHandler>();
    GoogleADMobManager::AddComponents(*manager);
    layer = PopupLayer::Create(*runtime);
    Step();
    testsupport::LogCapture log(platform::PLATFORM);
    GoogleADMobManager_Reward::Get()->ShowVideo(REWARDVIDEOTYPE::DAILY_DOULE);
    Step(2);
    EXPECT_TRUE(Contains(log.Lines(), "ShowVideo : unexpected_platform"));
    EXPECT_FALSE(LoadingShown());
}

// A phone kit may raise its events on a thread of its own: the result still reaches the server
// request on the main thread, and nothing of the main thread is touched from the kit's.
class ThreadedVideoKit : public platform::IAdvertisingKit {
public:
    class Video : public platform::IRewardedVideo {
    public:
        void SetEvents(platform::RewardedVideoEvents e) override { events = std::move(e); }
        // Becomes ready at once and raises no event, so the adapter can learn of it only through
        // IsLoaded.
        void LoadAd(const platform::AdRequest&, const std::string&) override { loaded = true; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            loaded = false;
            // The events come from another thread, but the join makes the order certain: both have
            // been raised before Show returns. The caller is blocked meanwhile, so a handler that
            // waited for the main thread would deadlock.
            std::thread([this] {
                events.rewarded(1, "coins");
                events.closed();
            }).join();
        }
        platform::RewardedVideoEvents events;
        bool loaded = false;
    };
    void Initialize(const std::string&) override {}
    std::unique_ptr<platform::IBannerView> CreateBanner(const std::string&, platform::AdSize,
                                                        platform::AdPosition) override {
        return nullptr;
    }
    std::unique_ptr<platform::IInterstitialAd> CreateInterstitial(const std::string&) override {
        return nullptr;
    }
    // The kit keeps ownership; the pointer is good for as long as the kit lives.
    platform::IRewardedVideo* RewardedVideo() override { return &video; }
    Video video;
};

TEST_F(PlatformFixture, AVideoKitAnsweringOnItsOwnThreadIsHeardOnTheMainThread) {
    // Must come before InitAds, which sets the adapters up with the current kit. The fixture's
    // house pointer refers to the kit replaced here, so this test does not use it.
    PlatformKits::Get().SetAds(std::make_unique<ThreadedVideoKit>());
    host.ads = 1;
    InitAds();
    testsupport::LogCapture runtimeLog(base::Channels::RUNTIME);
    GoogleADMobManager_Reward::Get()->ShowVideo(REWARDVIDEOTYPE::REWARD_VIDEO_COIN);
    Step(3);
    EXPECT_EQ(Calls(), std::vector<std::string>{"SUCCESS 0"});
    EXPECT_FALSE(Shown("uiroot_popup/Loading/LoadingLarge"));
    // The streamed front() is evaluated only when the check fails, that is, when there is a line
    // to print.
    EXPECT_TRUE(runtimeLog.Lines().empty()) << runtimeLog.Lines().front();
}
