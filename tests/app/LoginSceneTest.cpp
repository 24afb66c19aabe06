// The login scene and the user model without a channel server of their own: a loopback content
// server publishes the status file and answers the live-server lookup; the channel port is closed
// unless a test starts a real dorvani-server. Fixed frame time; sockets and transfers get real
// time to move.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "FakeContentServer.h"
#include "app/ClientApp.h"
#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIScene_Login.h"
#include "lobby/UserMessageHandler.h"
#include "network/Channel_Receiver.h"
#include "network/NetworkHandler.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Test.h"
#include "runtime/services/FileResources.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// Answers a sign-in at once with the result given to the constructor: the callback runs inside
// Authenticate, so no frame passes between question and answer. The call counter lets a test prove
// that a sign-in was asked for, or that none was.
class FakePlayServices : public IPlayServicesAuth {
public:
    explicit FakePlayServices(bool succeed) : m_succeed(succeed) {}
    void Authenticate(std::function<void(bool)> onResult) override {
        // Counted before the callback, so code run by the answer already sees the call.
        ++authenticateCalls;
        onResult(m_succeed);
    }
    std::string UserId() const override { return "play-42"; }
    void SignOut() override {}
    int authenticateCalls = 0;

private:
    bool m_succeed;
};

// SetUp only prepares the content server and the options; no client runs yet. A test first changes
// the options it cares about, then calls StartClient, then steps frames until the state it wants
// is reached. Changes to options after StartClient come too late to rely on.
class LoginScene : public ClientFixture {
protected:
    void SetUp() override {
        // Without a port the content server is not listening and later waits would just time out,
        // so the test ends here.
        ASSERT_GT(content.Port(), 0);
        // The text is dereferenced without a check, so the asset has to exist where the tests run.
        content.SetStatus(*assets.LoadText("Status/Android_game_status.xml"));
        options.cdnUrl = content.Url();
        // A port nobody listens on. A connection attempt fails there, and the error box that
        // follows is the tests' proof that a sign-in went as far as the network.
        options.channelPort = clienttest::FreeLoopbackPort();
    }

    // A client on this test's data folder; `before` runs after the objects exist and before the
    // first frame (stored preferences).
    void StartClient(const std::function<void()>& before = nullptr) {
        // The class name is needed: this method hides the base one of the same name, and an
        // unqualified call would not find the version with three arguments.
        ClientFixture::StartClient(options, clientDir.path, before);
    }

    // Null while another scene is current or the login scene is in another state. The state is
    // looked up afresh on each call, since stepping frames can replace both. Test the result
    // before using it inside a wait, as ReachAutoStep does.
    LoginState* Login() {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene ? dynamic_cast<LoginState*>(scene->CurrentState()) : nullptr;
    }
    // Until the automatic step of the login state has run.
    bool ReachAutoStep() {
        return StepUntil([&] { return Login() && Login()->state == LoginState::STATE::WAIT_NEXT; });
    }
    // Empty until a sign-in has set an id, so the tests read an empty value as "nobody has signed
    // in". The guest without an id is the exception, as its id is empty too.
    std::string PlatformId() { return PlatformManager::Get()->m_platformUserID; }
    PLATFORM_LOGINTYPE StoredType() { return PlatformManager::Get()->GetLastLoginPlatformType(); }
    // Also empty when the login scene is not current, so an expected empty id means something only
    // after the panel was seen to be shown.
    std::string InputId() {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene ? scene->m_loginUI->m_inputID->Text() : std::string();
    }
    int Lookups() { return content.Lookups(); }
    void SetLookupAnswers(std::vector<std::string> answers) { content.SetLookupAnswers(std::move(answers)); }

    // An empty id is not written, which leaves that preference as it was. The managers must exist
    // by then, so call this from the `before` function of StartClient.
    static void Store(PLATFORM_LOGINTYPE type, const std::string& pcId = {},
                      const std::string& guestId = {}) {
        PlatformManager::Get()->SetLastLoginPlatformType(type);
        if (!pcId.empty()) OptionManager::Get()->SetLastLoginPCID(pcId);
        if (!guestId.empty()) OptionManager::Get()->SetLastLoginGuestID(guestId);
    }

    rt::FileResources assets;
    FakeContentServer content;
    ClientOptions options;
};

// --- The stored login type picks the way in ----------------------------------------------------

struct StoredCase {
    const char* name;
    PLATFORM_LOGINTYPE stored;
    const char* pcId;
    const char* guestId;
    // Copied to options.autoSignInStoredPcId. The two PC_ID rows differ in it; the other rows all
    // pass true.
    bool autoSignIn;
    // What follows the automatic step: the desktop panel with this id, or a sign-in with this id.
    bool panel;
    // Compared only when panel is true.
    const char* panelId;
    bool signsIn;
    // Compared only when signsIn is true; otherwise the id has to be empty.
    const char* platformId;
    // Equal to the stored type except in the GOOGLE row, where the desktop sign-in writes
    // GAMECENTER over it.
    PLATFORM_LOGINTYPE storedAfter;
};

class StoredLoginType : public LoginScene, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLoginType, PicksTheWayInStoredLastTime) {
    const StoredCase& c = GetParam();
    options.autoSignInStoredPcId = c.autoSignIn;
    auto services = std::make_shared<FakePlayServices>(true);
    options.playServices = services;
    // The preferences have to be in place before the first frame, because the login state reads
    // them in its automatic step.
    StartClient([&] { Store(c.stored, c.pcId, c.guestId); });
    ASSERT_TRUE(ReachAutoStep());
    // ReachAutoStep returns as soon as the state is WAIT_NEXT. The extra tenth of a second lets
    // the effects of that step show.
    StepSeconds(0.1f);
    EXPECT_EQ(StoredType(), c.storedAfter);
    if (c.panel) {
        EXPECT_TRUE(Shown("UIScene_Login/LoginPC"));
        EXPECT_EQ(InputId(), c.panelId);
    }
    if (c.signsIn) {
        EXPECT_EQ(PlatformId(), c.platformId);
        // The closed channel port answers with the connection error box.
        EXPECT_TRUE(StepUntil([&] { return BoxShown(); }, 5.f));
    } else {
        // Waits a whole second, so that a sign-in starting late would still be caught by the two
        // checks below.
        StepSeconds(1.f);
        EXPECT_EQ(PlatformId(), "");
        EXPECT_FALSE(BoxShown()) << BoxMessage();
    }
    const bool playServices =
        c.stored == PLATFORM_LOGINTYPE::GOOGLE || c.stored == PLATFORM_LOGINTYPE::GAMECENTER;
    // Exactly one call for the two types that go through the service and none for the rest, so
    // neither a repeated question nor a stray one passes.
    EXPECT_EQ(services->authenticateCalls, playServices ? 1 : 0);
}

// The panel and sign-in columns are independent: PcIdSignsInByItself expects both, with the panel
// showing desk-1 while that id signs in. In the guest row without an id the expected id is empty,
// so there only the error box shows that a sign-in took place.
INSTANTIATE_TEST_SUITE_P(
    Desktop, StoredLoginType,
    testing::Values(StoredCase{"PcIdWaitsForTheButton", PLATFORM_LOGINTYPE::PC_ID, "desk-1", "", false, true,
                               "desk-1", false, "", PLATFORM_LOGINTYPE::PC_ID},
                    StoredCase{"PcIdSignsInByItself", PLATFORM_LOGINTYPE::PC_ID, "desk-1", "", true, true,
                               "desk-1", true, "desk-1", PLATFORM_LOGINTYPE::PC_ID},
                    StoredCase{"GuestWithItsId", PLATFORM_LOGINTYPE::GUEST, "", "guest-7", true, false, "",
                               true, "guest-7", PLATFORM_LOGINTYPE::GUEST},
                    StoredCase{"GuestWithoutIdSignsInWithAnEmptyId", PLATFORM_LOGINTYPE::GUEST, "", "", true,
                               false, "", true, "", PLATFORM_LOGINTYPE::GUEST},
                    // No social-network kit on the desktop: the panel is the way in.
                    StoredCase{"FacebookFallsBackToThePanel", PLATFORM_LOGINTYPE::FACEBOOK, "", "", true,
                               true, "", false, "", PLATFORM_LOGINTYPE::FACEBOOK},
                    // Play services sign in; the type stored is the desktop's (not Android's) kind.
                    StoredCase{"GoogleSignsInThroughPlayServices", PLATFORM_LOGINTYPE::GOOGLE, "", "", true,
                               false, "", true, "play-42", PLATFORM_LOGINTYPE::GAMECENTER},
                    StoredCase{"GameCenterSignsInThroughPlayServices", PLATFORM_LOGINTYPE::GAMECENTER, "", "",
                               true, false, "", true, "play-42", PLATFORM_LOGINTYPE::GAMECENTER},
                    // Nothing stored: the language step, which on the desktop is the empty panel.
                    StoredCase{"NoneSelectsTheLanguageStep", PLATFORM_LOGINTYPE::NONE, "", "", true, true, "",
                               false, "", PLATFORM_LOGINTYPE::NONE}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(LoginScene, DesktopStartsInThePatchStateAndWaitsTheLoginPause) {
    StartClient();
    ASSERT_TRUE(StepUntil([&] {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        // __MAX__ is the value before any state has been entered. Waiting for it to change catches
        // the first real state, which on the desktop must be PATCH.
        return scene && scene->CurrentStateType() != Scene_Login::LOGINSTATE::__MAX__;
    }));
    auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
    EXPECT_EQ(scene->CurrentStateType(), Scene_Login::LOGINSTATE::PATCH);
    ASSERT_TRUE(StepUntil([&] { return Login() != nullptr; }));
    StepSeconds(1.0f);
    // The pause is bracketed from both sides: still waiting after 1.0 second, over after 1.0 + 0.3
    // = 1.3. A change of its length outside that range breaks this test.
    EXPECT_EQ(Login()->state, LoginState::STATE::WAIT_LOGIN_LOGO);
    EXPECT_FALSE(Shown("UIScene_Login/LoginPC"));
    StepSeconds(0.3f);
    EXPECT_EQ(Login()->state, LoginState::STATE::WAIT_NEXT);
}

// The window at rest sleeps as long as the runtime says (at most half a second): the pauses must
// say when they end, or they run a sleep too long.
struct PauseCase {
    const char* name;
    BuildPlatform platform;
    float from, to;  // engine time from the scene's start to the end of the pause, within
};
void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}
class RestingPause : public LoginScene, public testing::WithParamInterface<PauseCase> {
protected:
    // Steps as the resting window does: each frame as long as the runtime asks it to sleep.
    void StepResting(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds && !done();) {
            const double wait = std::max(runtime->NextWake(0.5), 1.0 / 60.0);
            runtime->Step(static_cast<float>(wait));
            t += wait;
        }
    }
};
TEST_P(RestingPause, EndsOnTimeInAWindowAtRest) {
    options.platform = GetParam().platform;
    options.playServices = std::make_shared<FakePlayServices>(true);
    StartClient([] { Store(PLATFORM_LOGINTYPE::PC_ID, ""); });
    ASSERT_TRUE(StepUntil([&] {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene && scene->CurrentStateType() != Scene_Login::LOGINSTATE::__MAX__;
    }));
    const auto state = [] {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene ? scene->CurrentStateType() : Scene_Login::LOGINSTATE::__MAX__;
    };
    if (std::string(GetParam().name) == "Logo") {
        ASSERT_EQ(state(), Scene_Login::LOGINSTATE::LOGO);
        const double start = runtime->Time();
        StepResting([&] { return state() != Scene_Login::LOGINSTATE::LOGO; }, 10);
        const double took = runtime->Time() - start;
        EXPECT_GT(took, GetParam().from);
        EXPECT_LT(took, GetParam().to);
        return;
    }
    ASSERT_TRUE(StepUntil([&] { return Login() != nullptr; }));
    const double start = Login()->m_loginStartTime;
    StepResting([&] { return Login()->state != LoginState::STATE::WAIT_LOGIN_LOGO; }, 10);
    const double took = runtime->Time() - start;
    EXPECT_GT(took, GetParam().from);
    EXPECT_LT(took, GetParam().to);
}
INSTANTIATE_TEST_SUITE_P(Pauses, RestingPause,
                         testing::Values(PauseCase{"Logo", BuildPlatform::Android, 4.0f, 4.05f},
                                         PauseCase{"LoginPause", BuildPlatform::Desktop, 1.2f, 1.25f}),
                         [](const testing::TestParamInfo<PauseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LoginScene, AnEmptyDesktopIdShowsTheBoxAndStoresNothing) {
    StartClient([] { Store(PLATFORM_LOGINTYPE::NONE); });
    ASSERT_TRUE(ReachAutoStep());
    ASSERT_TRUE(Shown("UIScene_Login/LoginPC"));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
    EXPECT_EQ(BoxMessage(), LocalizeManager::TXT("Login_IdEmpty"));
    EXPECT_EQ(StoredType(), PLATFORM_LOGINTYPE::NONE);
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    EXPECT_EQ(PlatformId(), "");
}

// --- The live-server lookup ---------------------------------------------------------------------

TEST(LoginLookup, QuotedJsonLosesItsBackslashesAndEnclosingQuotes) {
    // The raw literal reaches the parser exactly as written: a JSON string with an object inside
    // it, its inner quotes escaped. The outer quotes and the backslashes have to go before the
    // object can be read.
    const auto info = LoginState::ParseServerInfo(
        R"("{\"result\":0,\"port\":4567,\"serverId\":9,\"serverName\":\"Live\",\"url\":\"10.1.2.3\"}")");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->result, 0);
    EXPECT_EQ(info->port, 4567);
    EXPECT_EQ(info->serverId, 9);
    EXPECT_EQ(info->url, "10.1.2.3");
    // Missing fields read as 0 or empty; text that is no object is no answer.
    EXPECT_EQ(LoginState::ParseServerInfo(R"({"port":5})")->result, 0);
    // Dereferenced directly, which is valid because the text is an object, however few fields it
    // has.
    EXPECT_EQ(LoginState::ParseServerInfo(R"({"port":5})")->msg, "");
    EXPECT_FALSE(LoginState::ParseServerInfo("<html>502</html>").has_value());
    // Taking off the quotes leaves plain words and no object, so a quoted body alone is not enough
    // to count as an answer.
    EXPECT_FALSE(LoginState::ParseServerInfo(R"("just a string")").has_value());
    EXPECT_FALSE(LoginState::ParseServerInfo("").has_value());
}

// The answers are listed in the order the content server gives them. attempts is the number of
// lookups up to and including the good one.
struct LookupCase {
    const char* name;
    std::vector<std::string> answers;
    int attempts;
};

class LiveLookup : public LoginScene, public testing::WithParamInterface<LookupCase> {};

// Until an answer with `result` 0 comes, the selected entry keeps its port and id and no
// connection is made; then the entry takes the answer's port and id.
TEST_P(LiveLookup, RetriesUntilAnAnswerWithResultZero) {
    // Both the answers and the server type have to be set before the client starts, since the
    // login state begins its lookup without being told to.
    SetLookupAnswers(GetParam().answers);
    options.serverType = SERVERTYPE::Live;
    // The stored id signs in without a click, with autoSignInStoredPcId left at its default.
    StartClient([] { Store(PLATFORM_LOGINTYPE::PC_ID, "desk-1"); });
    // Held as a pointer on purpose of the checks below: the lookup changes the entry in place, so
    // its port can be watched through it from one frame to the next.
    const ChannelInfo* entry = NetworkHandler::Get()->Get_ChannelInfo();
    ASSERT_NE(entry, nullptr);
    const int originalPort = entry->port;
    // Set inside the wait and never cleared, so a change that shows only briefly still fails the
    // test afterwards.
    bool early = false;
    ASSERT_TRUE(StepUntil([&] {
        // Only the time before the server has received the last expected request counts as early.
        // From then on the good answer may arrive, and a changed port is right.
        if (Lookups() < GetParam().attempts && (entry->port != originalPort || !PlatformId().empty()))
            early = true;
        return Login() && Login()->m_lookupAttempts >= GetParam().attempts && !PlatformId().empty();
    }));
    EXPECT_FALSE(early) << "the entry changed or a connection began before the good answer";
    // Equality, where the wait accepted more: after a good answer there must be no further lookup.
    EXPECT_EQ(Login()->m_lookupAttempts, GetParam().attempts);
    // Port 4567 and id 9 come from GoodQuoted.
    EXPECT_EQ(entry->port, 4567);
    EXPECT_EQ(entry->serverid, 9);
    // The status file's channel server is the address used.
    EXPECT_EQ(NetworkHandler::Get()->Get_ChannelInfo()->ip, "127.0.0.1");
}

// Its url differs from the loopback address in the status file, which lets the test tell which of
// the two was used. The port and the id are the values expected in the entry.
const std::string GoodQuoted =
    R"("{\"result\":0,\"port\":4567,\"serverId\":9,\"serverName\":\"Live\",\"url\":\"10.1.2.3\",\"msg\":\"\"}")";

// In the last row an HTML page and an empty body each use up one attempt, and the third brings the
// good answer: 3 in all.
INSTANTIATE_TEST_SUITE_P(
    Answers, LiveLookup,
    testing::Values(LookupCase{"QuotedJson", {GoodQuoted}, 1},
                    LookupCase{"ResultOneIsRetried", {R"({"result":1})", GoodQuoted}, 2},
                    LookupCase{
                        "GarbageCountsAsAFailedAttempt", {"<html>bad gateway</html>", "", GoodQuoted}, 3}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(LoginScene, RetriesComeHalfASecondApart) {
    SetLookupAnswers({R"({"result":1})"});
    options.serverType = SERVERTYPE::Live;
    StartClient([] { Store(PLATFORM_LOGINTYPE::PC_ID, "desk-1"); });
    ASSERT_TRUE(StepUntil([&] { return Lookups() >= 1; }));
    // Runtime time, not wall-clock time, so a slow machine does not stretch or shrink the measured
    // gap.
    const float first = runtime->Time();
    ASSERT_TRUE(StepUntil([&] { return Lookups() >= 2; }));
    // The 0.02 seconds allow for the requests being noticed only between frames. Just the lower
    // limit is checked: a retry may come later, but not sooner.
    EXPECT_GE(runtime->Time() - first, LoginState::LookupRetrySeconds - 0.02f);
    // No answer with result 0 was given, so nobody may have signed in.
    EXPECT_EQ(PlatformId(), "");
}

TEST_F(LoginScene, DevSkipsTheLookupAndConnectsToTheEntrysOwnPort) {
    options.serverType = SERVERTYPE::Dev;
    StartClient([] { Store(PLATFORM_LOGINTYPE::PC_ID, "desk-1"); });
    ASSERT_TRUE(ReachAutoStep());
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 5.f));
    // The error box shows that a connection was tried, and the zero shows that it needed no lookup
    // first.
    EXPECT_EQ(Lookups(), 0);
    EXPECT_EQ(PlatformId(), "desk-1");
    EXPECT_EQ(NetworkHandler::Get()->Get_ChannelInfo()->port, options.channelPort);
}

// --- A new account's profile ------------------------------------------------------------------

class NewProfileBack : public LoginScene, public testing::WithParamInterface<bool> {};

// A mistyped first id is not a trap: the new account's profile goes back to the id panel, by its
// button or the back key, with the id in the field and nothing stored.
TEST_P(NewProfileBack, LeadsToTheIdPanelWithTheTypedIdAndNothingStored) {
    StartClient([] { Store(PLATFORM_LOGINTYPE::NONE); });
    ASSERT_TRUE(ReachAutoStep());
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); }, 2.f));
    // Signing in with a typed id, as the panel's button does, without a server to connect to.
    PlatformManager::Get()->m_signInType = PLATFORM_LOGINTYPE::PC_ID;
    PlatformManager::Get()->m_platformUserID = "typo-id";
    auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
    ASSERT_TRUE(scene && scene->m_loginUI && scene->m_loginUI->m_inputID);
    scene->m_loginUI->DisableAllLoginBtn();
    SC_LOGIN_RES unknown;
    unknown.sErrorCode = 1;
    runtime->FindObjectOfType<UserMessageHandler>()->HandlePacket(unknown);
    StepSeconds(0.5f);
    ASSERT_TRUE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    EXPECT_FALSE(Shown("UIScene_Login/LoginPC"));
    ASSERT_TRUE(Shown("UIPopup_SetProfile/Card/BtnBack"));
    if (GetParam())
        rt::Test::PressBack(*runtime);
    else
        ASSERT_TRUE(rt::Test::Click(*runtime, "UIPopup_SetProfile/Card/BtnBack"));
    StepSeconds(0.5f);
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::SET_PROFILE));
    EXPECT_FALSE(PopupOpen(POPUP_TYPE::EXITGAME_AD));
    EXPECT_EQ(Scene(), SCENE_TYPE::Scene_Login);
    ASSERT_TRUE(Shown("UIScene_Login/LoginPC"));
    EXPECT_EQ(scene->m_loginUI->m_inputID->Text(), "typo-id");
    // A new connection object waits for the next try.
    ASSERT_NE(NetworkHandler::Get()->Get_ChannelSocket(), nullptr);
    EXPECT_FALSE(NetworkHandler::Get()->Get_ChannelSocket()->IsClosed());
    EXPECT_EQ(OptionManager::Get()->GetLastLoginPCID(), "");
    EXPECT_EQ(PlatformManager::Get()->GetLastLoginPlatformType(), PLATFORM_LOGINTYPE::NONE);
}
INSTANTIATE_TEST_SUITE_P(ByButtonAndBackKey, NewProfileBack, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "BackKey" : "BackButton");
                         });

// --- The user model's notifications ------------------------------------------------------------

class UserModel : public LoginScene {
protected:
    // Signed in by the answer alone: the lobby loads.
    void ToLobby() {
        // With no type stored the automatic step signs nobody in, so the answer below is the only
        // thing that can load the lobby.
        StartClient([] { Store(PLATFORM_LOGINTYPE::NONE); });
        ASSERT_TRUE(ReachAutoStep());
        SC_LOGIN_RES ok;
        ok.sErrorCode = 0;
        // The seat test looks for this uid in the room's player list, and the coin test expects
        // the 1234567 below as "1,234,567".
        ok.userBasicInfo.iUid = 77;
        ok.userBasicInfo.szNickname = "Model";
        ok.userBasicInfo.szNationCode = "FR";
        ok.userBasicInfo.iGameMoney = 1234567;
        Handler()->HandlePacket(ok);
        ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; }));
        // The scene counts as current before its first values need be on screen, so a few more
        // frames are stepped.
        StepSeconds(0.1f);
    }
    UserMessageHandler* Handler() { return runtime->FindObjectOfType<UserMessageHandler>(); }
    MainUserDataInfo& User() { return *MainUserDataInfo::Get(); }
};

TEST_F(UserModel, NotifiesOnlyWhileTheLobbyIsCurrent) {
    StartClient([] { Store(PLATFORM_LOGINTYPE::NONE); });
    ASSERT_TRUE(ReachAutoStep());
    int playerInfo = 0, profile = 0;
    // The first callback is for the player's figures such as coins and level of crystals, the
    // second for the profile and its photo.
    User().AddObserver({[&] { ++playerInfo; }, [&] { ++profile; }});
    User().SetAssetInfo(10, 2);
    User().UserPhotoComplete();
    EXPECT_EQ(playerInfo, 0);
    EXPECT_EQ(profile, 0);
    // The model itself still changes outside the lobby; only the notifications are held back.
    EXPECT_EQ(User().m_basicInfo.iGameMoney, 10);
}

TEST_F(UserModel, TheLobbyRedrawsOnTheFrameAfterAChange) {
    ToLobby();
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), "1,234,567");
    int playerInfo = 0;
    // An observer may leave out the callback it has no use for.
    const auto id = User().AddObserver({[&] { ++playerInfo; }, nullptr});
    User().SetAssetInfo(2000, 3);
    User().SetAssetInfo(3000, 4);
    // Observers are told at once and for each change, so two changes give two calls. The lobby's
    // labels instead wait for the next frame and then show only the last values, 3,000 and 4.
    EXPECT_EQ(playerInfo, 2);
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), "1,234,567");  // not before the next frame
    runtime->Step(rt::Test::Dt);
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Coins/Count"), "3,000");
    EXPECT_EQ(Label("UIScene_Lobby/TopBar/Crystals/Count"), "4");
    User().RemoveObserver(id);
    User().SetAssetInfo(1, 1);
    // Still 2, as the third change came after the observer was removed.
    EXPECT_EQ(playerInfo, 2);
}

TEST_F(UserModel, CountdownsStopAtZero) {
    ToLobby();
    User().m_spinNextWaitSec = 0.3f;
    User().m_adsNextWaitSec = -5.f;  // as a server might send it
    User().m_adsCrystalNextWaitSec = 10.f;
    User().m_spinAdsNextWaitSec = 0.5f;
    // One long frame, so a countdown can run past its end within a single step: 0.3 - 0.5 would be
    // -0.2 and must become 0. The value that starts at -5 is raised to 0 as well, while 10 - 0.5
    // leaves 9.5.
    runtime->Step(0.5f);
    EXPECT_EQ(User().m_spinNextWaitSec, 0.f);
    EXPECT_EQ(User().m_adsNextWaitSec, 0.f);
    EXPECT_EQ(User().m_spinAdsNextWaitSec, 0.f);
    EXPECT_FLOAT_EQ(User().m_adsCrystalNextWaitSec, 9.5f);
}

TEST_F(UserModel, RejoinIsAskedForOnLobbyLoadOnlyWithARoom) {
    int asked = 0;
    StartClient([&] {
        Store(PLATFORM_LOGINTYPE::NONE);
        // Replaces the request to the server by a counter. It has to be in place before the lobby
        // loads, because loading is what triggers it.
        User().m_requestRejoinState = [&] { ++asked; };
    });
    ASSERT_TRUE(ReachAutoStep());
    SC_ROOM_REJOIN_INFO none;
    // Room number 0 means there is no game to go back to.
    none.iRoomNumber = 0;
    Handler()->HandlePacket(none);
    EXPECT_FALSE(User().isRejoin());
    // Called by hand to show that the check itself asks nothing without a room, whatever scene is
    // current.
    User().CheckRejoin();
    EXPECT_EQ(asked, 0);

    SC_ROOM_REJOIN_INFO room;
    room.iRoomNumber = 31;
    Handler()->HandlePacket(room);
    EXPECT_TRUE(User().isRejoin());
    SC_LOGIN_RES ok;
    ok.sErrorCode = 0;
    Handler()->HandlePacket(ok);
    ASSERT_TRUE(StepUntil([&] { return Scene() == SCENE_TYPE::Scene_Lobby; }));
    StepSeconds(0.2f);
    // Exactly one: loading the lobby asks once, and the frames after it do not ask again.
    EXPECT_EQ(asked, 1);
    User().ClearRejoinInfo();
    EXPECT_FALSE(User().isRejoin());
}

TEST_F(UserModel, APlayerFinishChangesTheModelOnlyForTheUsersOwnSeat) {
    ToLobby();
    // A value that should survive; the finish message below changes the other win count.
    User().iWinCountAI = 5;
    SC_ROOM_INFO_SND room;
    // Two seats: uid 12 at order 0 and the signed-in user, uid 77, at order 2.
    for (auto [uid, order] : {std::pair{12, 0}, std::pair{77, 2}}) {
        MATCHINGROOM_USER_INFO seat;
        seat.iUid = uid;
        seat.byPlayerOrder = std::uint8_t(order);
        room.lstPlayerInfos.push_back(seat);
    }
    // Must come before the finish messages. They name only a seat order, and the handler knows
    // from this list which seat is the user's.
    Channel_Receiver::Get()->HandlePacket(room);
    ASSERT_EQ(Handler()->MyPlayerOrder(), 2);

    SC_GAME_PLAYER_FINISH other;
    // Seat 0 belongs to uid 12, so level 9 and 40 wins must not reach the user's model.
    other.byPlayerOrder = 0;
    other.sLevel = 9;
    other.iWinCount = 40;
    Handler()->HandlePacket(other);
    EXPECT_EQ(User().m_level, 0);
    EXPECT_EQ(User().iWinCount, 0);

    SC_GAME_PLAYER_FINISH mine;
    // Seat 2 is the user's own. The figures that follow are all different, so two fields mixed up
    // in the copying would show.
    mine.byPlayerOrder = 2;
    mine.sLevel = 3;
    mine.iExp = 250;
    mine.iExpMinThisLevel = 200;
    mine.iExpMaxThisLevel = 400;
    mine.iWinCount = 1;
    mine.iLoseCount = 2;
    Handler()->HandlePacket(mine);
    EXPECT_EQ(User().m_level, 3);
    EXPECT_EQ(User().m_exp, 250);
    EXPECT_EQ(User().m_expMinThisLevel, 200);
    EXPECT_EQ(User().m_expMaxThisLevel, 400);
    EXPECT_EQ(User().iWinCount, 1);
    EXPECT_EQ(User().iLoseCount, 2);
    EXPECT_EQ(User().iWinCountAI, 5);  // the computer's counts are not in it
}

// --- Phone start-up paths, under the phone build flags ------------------------------------------

TEST_F(LoginScene, AndroidShowsTheLogoThenSignsInThroughPlayServicesUnasked) {
    // Nothing is stored in this test, so the sign-in comes from the platform's own default and not
    // from an earlier choice.
    options.platform = BuildPlatform::Android;
    auto services = std::make_shared<FakePlayServices>(true);
    options.playServices = services;
    StartClient();
    ASSERT_TRUE(StepUntil([&] {
        auto* scene = dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
        return scene && scene->CurrentStateType() == Scene_Login::LOGINSTATE::LOGO;
    }));
    EXPECT_EQ(PlatformManager::Get()->m_platformType, PLATFORMTYPE::ANDROID);
    EXPECT_TRUE(Shown("UIScene_Login/Logo"));
    // Just short of the logo's end: it is still up and the service has not been asked yet.
    StepSeconds(3.9f);
    EXPECT_TRUE(Shown("UIScene_Login/Logo"));
    EXPECT_EQ(services->authenticateCalls, 0);
    ASSERT_TRUE(StepUntil([&] { return services->authenticateCalls > 0; }, 5.f));
    EXPECT_FALSE(Shown("UIScene_Login/Logo"));
    // GOOGLE on this platform, while the same service on the desktop stores GAMECENTER.
    EXPECT_EQ(StoredType(), PLATFORM_LOGINTYPE::GOOGLE);
    EXPECT_TRUE(StepUntil([&] { return PlatformId() == "play-42"; }, 1.f));
}

TEST_F(LoginScene, AndroidRefusedSignInShowsItsBoxAndOffersTheGuestButton) {
    options.platform = BuildPlatform::Android;
    options.playServices = std::make_shared<FakePlayServices>(false);
    StartClient();
    // The limit of ten seconds has to cover the logo and the login pause, which come before the
    // sign-in is tried.
    ASSERT_TRUE(StepUntil([&] { return BoxShown(); }, 10.f));
    EXPECT_EQ(BoxMessage(), "Social OnSignInResult FAIL");
    EXPECT_EQ(PlatformId(), "");
    // After a refusal the user still needs a way in, so the guest button must be on offer.
    EXPECT_TRUE(Shown("UIScene_Login/LoginButtons/BtnGuest"));
}

TEST_F(LoginScene, IosOffersGameCenterAndGuestAndTheGuestUsesTheDeviceId) {
    options.platform = BuildPlatform::IOS;
    options.playServices = std::make_shared<FakePlayServices>(false);
    StartClient();
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginButtons/BtnGuest"); }, 10.f));
    EXPECT_EQ(PlatformManager::Get()->m_platformType, PLATFORMTYPE::IOS);
    EXPECT_TRUE(Shown("UIScene_Login/LoginButtons/BtnGameCenter"));
    EXPECT_FALSE(Shown("UIScene_Login/LoginButtons/BtnGoogle"));
    EXPECT_FALSE(Shown("UIScene_Login/LoginPC"));
    const std::string device = runtime->Device()->UniqueIdentifier();
    // If the id were empty, the comparisons with it below would pass without a guest having signed
    // in.
    ASSERT_FALSE(device.empty());
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginButtons/BtnGuest"));
    EXPECT_EQ(StoredType(), PLATFORM_LOGINTYPE::GUEST);
    EXPECT_EQ(OptionManager::Get()->GetLastLoginGuestID(), device);
    // The buttons go within the click itself, before another frame, so a second press cannot start
    // another sign-in.
    EXPECT_FALSE(Shown("UIScene_Login/LoginButtons/BtnGuest"));
    // The device's id becomes the guest's account id. It is stored at the click but becomes the
    // current id only some frames later.
    ASSERT_TRUE(StepUntil([&] { return PlatformId() == device; }, 3.f));
}

TEST_F(LoginScene, IosGameCenterRefusalNamesTheSetting) {
    options.platform = BuildPlatform::IOS;
    options.playServices = std::make_shared<FakePlayServices>(false);
    StartClient();
    // Unlike on Android, no sign-in is tried unasked here: the buttons appear first and the
    // service is asked on the click.
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginButtons/BtnGameCenter"); }, 10.f));
    ASSERT_TRUE(rt::Test::Click(*runtime, "UIScene_Login/LoginButtons/BtnGameCenter"));
    // No frame is needed before this check, because the fake service answers inside the click.
    EXPECT_EQ(BoxMessage(), "For iphone and ipad users, turn on game center in the setting please.");
    EXPECT_TRUE(Shown("UIScene_Login/LoginButtons/BtnGuest"));
}

}  // namespace
