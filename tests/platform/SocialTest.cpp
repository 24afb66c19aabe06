// The social-network adapter over the file kit and the desktop's "not available" kit: login
// outcomes, profile, friends, invitable friends, the buddy-id registration, the picture, logout;
// ids never reach the log in the clear.
#include <variant>

#include "PlatformFixture.h"
#include "platform/FacebookManager.h"
#include "platform/FileSocialKit.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformLog.h"
#include "platform/UnavailableSocialKit.h"
#include "runtime/services/FakeHttpClient.h"
#include "runtime/services/PictureCodec.h"
#include "support/LogCapture.h"

namespace {

// Dan has a picture and Eve has none, so both the filled and the empty optional are covered. The
// user's id is long enough to be searched for in the log without chance matches.
constexpr const char* Demo = R"({
  "user": { "id": "100200300", "name": "Ann Example" },
  "friends": [ { "id": "2", "name": "Bob" }, { "id": "3", "name": "Cat" } ],
  "invitableFriends": [ { "id": "i-1", "name": "Dan", "picture": "https://pics.example.org/dan.png" },
                        { "id": "i-2", "name": "Eve" } ]
})";

// A picture of two by one pixels, as the graph host would send it.
std::string PictureBytes() {
    // Three bytes for each pixel, red then blue: 2 x 1 x 3 gives the six values.
    rt::Picture picture{2, 1, {255, 0, 0, 0, 0, 255}};
    const std::vector<std::uint8_t> png = rt::PictureCodec::EncodePng(picture);
    return std::string(png.begin(), png.end());
}

}  // namespace

class Social : public PlatformFixture {
public:
    // The pictures' host as a build that has a social network configures it (none by default).
    Social() { PlatformConfig::Loaded().graphHost = "https://graph.facebook.com"; }
    void UseFile(const std::string& text) {
        auto loaded = platform::FileSocialKit::FromText(text);
        ASSERT_TRUE(std::holds_alternative<platform::FileSocialKit>(loaded)) << std::get<std::string>(loaded);
        auto owned =
            std::make_unique<platform::FileSocialKit>(std::move(std::get<platform::FileSocialKit>(loaded)));
        kit = owned.get();
        PlatformKits::Get().SetSocial(std::move(owned));
    }
    std::vector<bool> Login() {
        std::vector<bool> answers;
        FacebookManager::LoginSocial_FaceBook([&answers](bool ok) { answers.push_back(ok); });
        return answers;
    }
    platform::FileSocialKit* kit = nullptr;
};

TEST_F(Social, ASuccessfulLoginLinksFetchesAndRegistersTheUser) {
    UseFile(Demo);
    testsupport::LogCapture log(platform::PLATFORM);
    EXPECT_EQ(Login(), std::vector<bool>{true});
    EXPECT_EQ(kit->grantedPermissions, (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    EXPECT_EQ(FacebookManager::me().id, "100200300");
    EXPECT_EQ(FacebookManager::me().name, "Ann Example");
    EXPECT_EQ(FacebookManager::me().photo(), "https://graph.facebook.com/100200300/picture");
    ASSERT_EQ(FacebookManager::friends().size(), 2u);
    EXPECT_EQ(FacebookManager::friends()[1].name, "Cat");
    ASSERT_EQ(FacebookManager::invitableFriends().size(), 2u);
    EXPECT_EQ(FacebookManager::invitableFriends()[0].photo, "https://pics.example.org/dan.png");
    EXPECT_EQ(FacebookManager::invitableFriends()[1].photo, std::nullopt);
    EXPECT_EQ(FacebookManager::AccessTokenUserId(), "100200300");
    ASSERT_GE(Calls().size(), 2u);
    // The host learns of the link before anything else. The buddy-id registration is searched for
    // below without a fixed place, so other calls may come between.
    EXPECT_EQ(Calls()[0], "FRIEND_PLATFORM FACEBOOK");
    EXPECT_NE(std::find(Calls().begin(), Calls().end(),
                        "CS_MY_BUDDY_ID_REGIST 3 100200300 https://graph.facebook.com/100200300/picture"),
              Calls().end());
    // Every captured line is checked, so a new log message that prints the user's id in full fails
    // here and is shown as the reason.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("100200300"), std::string::npos) << line;
        EXPECT_EQ(line.find("file-100200300"), std::string::npos) << line;
    }
}

TEST_F(Social, ALoginWhileLoggedInDoesNothing) {
    UseFile(Demo);
    Login();
    // Drops the calls of the first login. The second one must neither reach the host nor run its
    // callback, hence the two empty lists.
    host.calls.clear();
    EXPECT_TRUE(Login().empty());
    EXPECT_TRUE(Calls().empty());
}

// One way for a login to fail: the "login" value put in the file, the start of the expected
// LastResponse, and the expected answers. An empty answers list means that the callback must not
// run.
struct FailedLogin {
    const char* answer;
    std::string lastResponseStart;
    std::vector<bool> answers;
};

class SocialLoginFailures : public Social, public testing::WithParamInterface<FailedLogin> {};

TEST_P(SocialLoginFailures, LogOutAndAnswerFalseOrNothingWithoutAnAnswer) {
    std::string text = Demo;
    // The last brace closes the outer object, so the new member lands at its end: ..., "login":
    // "cancel"}.
    text.insert(text.rfind('}'), std::string(R"(, "login": ")") + GetParam().answer + "\"");
    UseFile(text);
    EXPECT_EQ(Login(), GetParam().answers);
    EXPECT_EQ(FacebookManager::Shared().LastResponse.rfind(GetParam().lastResponseStart, 0), 0u)
        << FacebookManager::Shared().LastResponse;
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    // The host is told NONE only when the kit gave an answer. With "none" there is no answer and
    // also no call to the host.
    const std::vector<std::string> want = GetParam().answers.empty()
                                              ? std::vector<std::string>{}
                                              : std::vector<std::string>{"FRIEND_PLATFORM NONE"};
    EXPECT_EQ(Calls(), want);
}

INSTANTIATE_TEST_SUITE_P(Answers, SocialLoginFailures,
                         testing::Values(FailedLogin{"cancel", "Cancelled Response:\n", {false}},
                                         FailedLogin{"error", "Error Response:\n", {false}},
                                         FailedLogin{"none", "[FB] Null Response\n", {}}));

TEST_F(Social, AFriendsAnswerWithNoDataEmptiesTheListAndStillAnswers) {
    UseFile(R"({"user": {"id": "1", "name": "A"}, "friends": []})");
    // An entry left from before makes the check meaningful: the empty answer has to replace the
    // list, not merely add nothing to it.
    FacebookManager::friends().push_back({"old", "Old"});
    EXPECT_EQ(Login(), std::vector<bool>{true});
    EXPECT_TRUE(FacebookManager::friends().empty());
}

TEST_F(Social, LogoutUnlinksButKeepsWhatWasFetched) {
    UseFile(Demo);
    Login();
    host.calls.clear();
    FacebookManager::Logout();
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    EXPECT_EQ(Calls(), std::vector<std::string>{"FRIEND_PLATFORM NONE"});
    // Logging out drops the link only; the two friends stay readable, so IsLoggedIn and not the
    // list tells whether a user is linked.
    EXPECT_EQ(FacebookManager::friends().size(), 2u);
}

TEST_F(Social, ThePictureIsDownloadedAndTheUserModelTold) {
    // Scripted before the login, because the login itself starts the download and an address
    // without a script gets a network error.
    doubles.http->Script("https://graph.facebook.com/100200300/picture",
                         rt::FakeHttpAnswer{200, PictureBytes(), "", 0});
    UseFile(Demo);
    Login();
    // The login is answered before the picture is there. The download finishes during the steps
    // below, and only then is the user model told.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "PHOTO_COMPLETE"), 0);
    Step(3);
    ASSERT_TRUE(FacebookManager::me().photoImage.has_value());
    EXPECT_EQ(FacebookManager::me().photoImage->width, 2);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "PHOTO_COMPLETE"), 1);
}

TEST_F(Social, AFailedPictureKeepsTheOldOneAndStillCompletes) {
    UseFile(Demo);
    Login();
    Step(3);  // the fake answers unscripted addresses with a network error
    EXPECT_FALSE(FacebookManager::me().photoImage.has_value());
    // Completion is reported once on failure too, so whoever waits for PHOTO_COMPLETE is not left
    // waiting. Success shows in photoImage, not in the call.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "PHOTO_COMPLETE"), 1);
}

TEST_F(Social, PicturesAreFetchedOnlyFromWebAddresses) {
    // The picture address is built on this host, so it becomes a file address. It is turned down
    // before any request is made, yet completion is still reported.
    PlatformConfig::Loaded().graphHost = "file:///etc";
    UseFile(Demo);
    Login();
    Step(2);
    EXPECT_TRUE(doubles.http->Requests().empty());
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "PHOTO_COMPLETE"), 1);
}

TEST_F(Social, AnIdStaysOnePathSegmentOfThePictureAddress) {
    // Slash, question mark and equals sign are percent-encoded while dots stay. The id can
    // therefore neither climb to another path nor add a query.
    EXPECT_EQ(FacebookManager::PictureAddress("../../admin?x=1"),
              "https://graph.facebook.com/..%2F..%2Fadmin%3Fx%3D1/picture");
}

struct Address {
    const char* url;
    bool web;
};
class WebAddresses : public testing::TestWithParam<Address> {};
TEST_P(WebAddresses, AreHttpOrHttpsWithAHost) {
    EXPECT_EQ(FacebookManager::IsWebAddress(GetParam().url), GetParam().web) << GetParam().url;
}
// The scheme is accepted in either case, but only http and https pass. A missing host, a space in
// the host and an empty text are refused.
INSTANTIATE_TEST_SUITE_P(Urls, WebAddresses,
                         testing::Values(Address{"https://graph.example.org/1/picture", true},
                                         Address{"HTTP://example.org/a.png", true},
                                         Address{"file:///etc/passwd", false},
                                         Address{"ftp://example.org/a", false},
                                         Address{"https:///nohost", false}, Address{"https://a b", false},
                                         Address{"javascript:alert(1)", false}, Address{"", false}));

TEST_F(Social, TheDesktopKitSaysNotAvailableAndNeverLogsIn) {
    PlatformKits::Get().SetSocial(std::make_unique<platform::UnavailableSocialKit>());
    EXPECT_FALSE(FacebookManager::Available());
    // Unlike a login with no answer, this kit does answer, with false, so the caller can go on at
    // once.
    EXPECT_EQ(Login(), std::vector<bool>{false});
    EXPECT_EQ(FacebookManager::Shared().LastResponse,
              std::string("Error Response:\n") + platform::UnavailableSocialKit::NotAvailable);
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
}

struct BadFile {
    const char* text;
    const char* error;
};
class SocialKitFiles : public testing::TestWithParam<BadFile> {};
TEST_P(SocialKitFiles, AreRefusedWithAClearError) {
    auto kit = platform::FileSocialKit::FromText(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<std::string>(kit));
    // Looks for a part of the message only, so its wording may change as long as it still names
    // the faulty piece.
    EXPECT_NE(std::get<std::string>(kit).find(GetParam().error), std::string::npos)
        << std::get<std::string>(kit);
}
// The texts go from the outside in: broken syntax, wrong root type, no user, a user without an id,
// friends that are no list, a friend whose id is a number and not a text, and an unknown login
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, SocialKitFiles,
    testing::Values(BadFile{"{", "not JSON"}, BadFile{"[]", "not a JSON object"},
                    BadFile{"{}", "no \"user\""}, BadFile{R"({"user": {"name": "A"}})", "\"id\""},
                    BadFile{R"({"user": {"id": "1", "name": "A"}, "friends": {}})", "not a list"},
                    BadFile{R"({"user": {"id": "1", "name": "A"}, "friends": [{"id": 5, "name": "B"}]})",
                            "friends"},
                    BadFile{R"({"user": {"id": "1", "name": "A"}, "login": "maybe"})", "\"login\""}));
