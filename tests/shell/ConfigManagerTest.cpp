/*
 * Drives the status download with a scripted HTTP client and fixed frame steps, so that retries
 * and delays are measured in engine time without a network. Start builds a runtime around an
 * in-memory packaged file and creates the component, Script queues answers for an address, and
 * Download steps frames until the callback arrives. The parameterized suites feed bad answers, bad
 * packaged files and version pairs through that same path. The last tests leave the runtime out
 * and check the XML record by itself, then the two real status files against each other.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "runtime/Runtime.h"
#include "runtime/services/FakeHttpClient.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/ConfigManager.h"
#include "shell/SW_TAG.h"
#include "support/LogCapture.h"

namespace {

constexpr float Dt = 0.05f;
// Must match what the component builds from the CdnUrl in LocalXml; an answer scripted for another
// address would not reach the download.
constexpr const char* RemoteUrl = "http://cdn.test/Status/Android_game_status.xml";

std::string LocalXml(int gameVersion = 10) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ConfigXmlData><CdnUrl>http://cdn.test</CdnUrl>"
           "<PacketVersion>3</PacketVersion><GameVersion>" +
           std::to_string(gameVersion) + "</GameVersion></ConfigXmlData>";
}

// A status of nullopt leaves the element out altogether, which is a different input from an
// element holding 0. The check time element is written even when its text is empty.
std::string RemoteXml(int gameVersion = 10, std::optional<int> status = 0, std::string checkTime = {}) {
    std::string xml =
        "<ConfigXmlData><ChannelServer>channel.test</ChannelServer><CheckServer>check.test</CheckServer>"
        "<GameVersion>" +
        std::to_string(gameVersion) + "</GameVersion>";
    if (status) xml += "<ServiceStatus>" + std::to_string(*status) + "</ServiceStatus>";
    xml += "<ServiceCheckTime>" + checkTime + "</ServiceCheckTime></ConfigXmlData>";
    return xml;
}

// The scripted client, with the engine time of every request.
class TimedHttp : public rt::IHttpClient {
public:
    std::shared_ptr<rt::HttpTransfer> Get(const std::string& url, const rt::HttpHeaders& headers,
                                          double timeoutSeconds) override {
        // Pushed in step with the requests the fake records, so index i means the same request in
        // both lists. A request made while no runtime is current gets -1.
        times.push_back(rt::Runtime::Current() ? rt::Runtime::Current()->Time() : -1.f);
        return fake.Get(url, headers, timeoutSeconds);
    }
    void Poll() override { fake.Poll(); }

    rt::FakeHttpClient fake;
    std::vector<float> times;
};

class ConfigManagerTest : public testing::Test {
protected:
    // Builds the runtime with the packaged status text (none: the resource is missing).
    void Start(std::optional<std::string> localText = LocalXml(), std::string dataPath = {}) {
        rt::Services services = rt::MakeTestServices();
        auto resources = std::make_unique<rt::MemoryResources>();
        if (localText) resources->Add("game_status.xml", *localText);
        auto http = std::make_unique<TimedHttp>();
        // The raw pointer is taken before ownership moves into the services; it lets tests script
        // and inspect the client while the runtime lives.
        m_http = http.get();
        services.resources = std::move(resources);
        services.http = std::move(http);
        // With a data path the component sends its first request as it is created, so these
        // answers have to be in place before AddComponent below.
        for (const auto& [url, answer] : early) m_http->fake.Script(url, answer);
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        rt::GameObject* manager = runtime->CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        // Without a data path the component reads the packaged text from the resources; with one
        // it fetches that text over HTTP.
        config = dataPath.empty() ? manager->AddComponent<ConfigManager>()
                                  : manager->AddComponent<ConfigManager>(std::move(dataPath));
    }

    void Script(rt::FakeHttpAnswer answer, const std::string& url = RemoteUrl) {
        m_http->fake.Script(url, answer);
    }
    static rt::FakeHttpAnswer Good(std::string body) { return {200, std::move(body), {}, 0}; }
    // Status 0 with an error text stands for a transfer that got no HTTP response, as opposed to a
    // server that answered with an error code.
    static rt::FakeHttpAnswer NetworkError() { return {0, {}, "Couldn't connect to server", 0}; }

    // Starts the download and steps until it calls back (or `limit` seconds pass).
    void Download(float limit = 20.f) {
        // The callback captures the fixture, so the count and finish time are visible to the loop
        // and to the test. The loop runs only while calls is 0, so a second use in one test would
        // start a download but not step it. The default limit of 20 s is about 400 frames of 0.05
        // s.
        config->StartLoadCDN([this] {
            ++calls;
            doneAt = runtime->Time();
        });
        for (float t = 0; t < limit && calls == 0; t += Dt) runtime->Step(Dt);
    }

    // Gives -1 as long as no remote data exists, which keeps "nothing yet" apart from the status 0
    // of a running service.
    std::int32_t Status() const { return config->mCDNData ? config->mCDNData->ServiceStatus : -1; }
    const std::vector<rt::FakeHttpRequest>& Requests() const { return m_http->fake.Requests(); }
    const std::vector<float>& RequestTimes() const { return m_http->times; }

    // Answers scripted before the component is created (its packaged copy may be fetched then).
    std::vector<std::pair<std::string, rt::FakeHttpAnswer>> early;
    std::unique_ptr<rt::Runtime> runtime;
    ConfigManager* config = nullptr;
    TimedHttp* m_http = nullptr;
    int calls = 0;
    float doneAt = -1;
};

TEST_F(ConfigManagerTest, ReadsThePackagedCopyWhenCreated) {
    Start();
    EXPECT_EQ(ConfigManager::Get(), config);
    ASSERT_TRUE(config->mLocalData.has_value());
    EXPECT_EQ(config->mLocalData->CdnUrl, "http://cdn.test");
    EXPECT_EQ(config->mLocalData->PacketVersion, 3);
    EXPECT_EQ(config->mLocalData->GameVersion, 10);
    EXPECT_TRUE(config->LocalError().empty());
    EXPECT_FALSE(config->mCDNData.has_value());
    EXPECT_EQ(config->GetConfigNameURL(), RemoteUrl);
}

TEST_F(ConfigManagerTest, ASecondLoadFromFileChangesNothing) {
    Start();
    // A marker that differs from the packaged 10: if LoadFromFile parsed the text again, the value
    // would go back to 10.
    config->mLocalData->GameVersion = 99;
    config->LoadFromFile();
    EXPECT_EQ(config->mLocalData->GameVersion, 99);
}

TEST_F(ConfigManagerTest, SuccessAtTheFirstAttempt) {
    Start();
    Script(Good(RemoteXml(10, 0)));
    Download();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].url, RemoteUrl);
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(config->mCDNData->ChannelServer, "channel.test");
    EXPECT_EQ(config->mCDNData->CheckServer, "check.test");
    // Far below one retry delay, so a success that had waited for a retry would fail here.
    EXPECT_LT(doneAt, 0.5f);
    // The callback runs once, and nothing more is fetched.
    for (int i = 0; i < 200; ++i) runtime->Step(Dt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(config->IsDownloading());
}

TEST_F(ConfigManagerTest, TheCallbackWaitsOneFrameAfterTheAnswer) {
    Start();
    Script(Good(RemoteXml()));
    config->StartLoadCDN([this] { ++calls; });
    runtime->Step(Dt);  // the answer arrives and is read
    // The data is already readable while the callback is still pending, so code that polls
    // mCDNData can see the result one frame before the callback does.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Status(), 0);
    runtime->Step(Dt);
    EXPECT_EQ(calls, 1);
}

// Covers both kinds of failure, no response and an error code, before the good answer. The check
// time "never" marks the third answer, so the final data must come from it.
TEST_F(ConfigManagerTest, TwoFailuresThenSuccessEndsWithTheReceivedStatusAfterAboutFourSeconds) {
    Start();
    Script(NetworkError());
    Script({503, "busy", {}, 0});
    Script(Good(RemoteXml(10, 0, "never")));
    Download();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(RequestTimes().size(), 3u);
    for (std::size_t i = 1; i < RequestTimes().size(); ++i) {
        const float gap = RequestTimes()[i] - RequestTimes()[i - 1];
        EXPECT_GE(gap, ConfigManager::RetryDelaySeconds) << i;
        // The delay can only be overshot, by the frames needed to notice the failure and start the
        // next request. Three frames allow 0.15 s for that.
        EXPECT_LT(gap, ConfigManager::RetryDelaySeconds + 3 * Dt) << i;
    }
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(config->mCDNData->ServiceCheckTime, "never");
    // Two waits of about 2 s lie between the three requests, giving 4 s; the upper bound leaves
    // half a second for frame rounding.
    EXPECT_GE(doneAt, 4.f);
    EXPECT_LT(doneAt, 4.5f);
}

TEST_F(ConfigManagerTest, ThreeFailuresGiveStatusFourAndNoFourthTransfer) {
    Start();
    Script(NetworkError());
    Download();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Status(), 4);
    EXPECT_EQ(config->mCDNData->ChannelServer, "");  // nothing to connect to
    // Another 400 frames are 20 s of engine time, many retry delays long, so a fourth attempt
    // would have had time to start.
    for (int i = 0; i < 400; ++i) runtime->Step(Dt);
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(calls, 1);
}

// Answers that must count as failed transfers.
struct BadAnswerCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in its list.
    const char* name;
    rt::FakeHttpAnswer answer;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConfigBadAnswer : public ConfigManagerTest, public testing::WithParamInterface<BadAnswerCase> {};

// The bad answer comes first and a good one second. Exactly two requests together with the good
// file's data show that the bad one was rejected and then retried.
TEST_P(ConfigBadAnswer, CountsAsAFailedTransfer) {
    Start();
    Script(GetParam().answer);
    Script(Good(RemoteXml(10, 0)));
    Download();
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Status(), 0);
    EXPECT_EQ(config->mCDNData->ChannelServer, "channel.test");
}

TEST_P(ConfigBadAnswer, ThreeOfThemGiveStatusFour) {
    Start();
    Script(GetParam().answer);
    Download();
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Status(), 4);
    EXPECT_EQ(config->mCDNData->ChannelServer, "");
}

// Each entry fails for its own reason. ServerError carries a perfectly good body, so only the code
// 500 can reject it. HtmlPage is well-formed but has another root element. Truncated stops after
// 40 characters, in the middle of the channel name. TwoDocuments begins with a complete document,
// so a parser that stopped at its end would wrongly accept the answer.
INSTANTIATE_TEST_SUITE_P(
    ConfigAnswers, ConfigBadAnswer,
    testing::Values(BadAnswerCase{"NotFound", {404, "<html>Not Found</html>", {}, 0}},
                    BadAnswerCase{"ServerError", {500, RemoteXml(10, 0), {}, 0}},
                    BadAnswerCase{"NetworkError", {0, {}, "Operation timed out", 0}},
                    BadAnswerCase{"HtmlPage", {200, "<html><body>hello</body></html>", {}, 0}},
                    BadAnswerCase{"Truncated", {200, RemoteXml().substr(0, 40), {}, 0}},
                    BadAnswerCase{"Empty", {200, "", {}, 0}},
                    BadAnswerCase{
                        "NotANumber",
                        {200, "<ConfigXmlData><ServiceStatus>open</ServiceStatus></ConfigXmlData>", {}, 0}},
                    BadAnswerCase{"Json", {200, R"({"ServiceStatus": 0})", {}, 0}},
                    BadAnswerCase{"TwoDocuments", {200, RemoteXml(10, 0) + "<ConfigXmlData/>", {}, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LocalFileCase {
    const char* name;
    std::optional<std::string> text;
};

class ConfigBadLocalFile : public ConfigManagerTest, public testing::WithParamInterface<LocalFileCase> {};

// A good remote answer is scripted on purpose: status 4 with no request at all shows that the
// download ended before using the network, and that it still reported through the callback.
TEST_P(ConfigBadLocalFile, EndsInStatusFourWithoutATransfer) {
    Start(GetParam().text);
    EXPECT_FALSE(config->LocalError().empty());
    ASSERT_TRUE(config->mLocalData.has_value());  // empty, so readers of the versions see 0
    EXPECT_EQ(config->mLocalData->PacketVersion, 0);
    Script(Good(RemoteXml()));
    Download();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Status(), 4);
    EXPECT_TRUE(Requests().empty());
}

// NoCdnUrl is readable XML but gives no address to fetch from, and still has to set the local
// error. BadVersion has a usable address, yet 1.5 is not a whole number and the whole file is
// refused. OtherDocument holds the right field under the wrong root.
INSTANTIATE_TEST_SUITE_P(
    ConfigLocalFiles, ConfigBadLocalFile,
    testing::Values(
        LocalFileCase{"Missing", std::nullopt}, LocalFileCase{"Empty", std::string()},
        LocalFileCase{"NotXml", std::string("CdnUrl=http://cdn.test")},
        LocalFileCase{"OtherDocument", std::string("<Status><CdnUrl>http://cdn.test</CdnUrl></Status>")},
        LocalFileCase{"NoCdnUrl", std::string("<ConfigXmlData><GameVersion>1</GameVersion></ConfigXmlData>")},
        LocalFileCase{"BadVersion",
                      std::string("<ConfigXmlData><CdnUrl>http://cdn.test</CdnUrl><GameVersion>1.5"
                                  "</GameVersion></ConfigXmlData>")}),
    [](const auto& info) { return std::string(info.param.name); });

// Local version, remote version and received status -> the status acted on.
struct VersionCase {
    int local;
    int remote;
    std::optional<int> received;  // nullopt: the file has no ServiceStatus
    int want;
};

class ConfigVersions : public ConfigManagerTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(ConfigVersions, DecideTheStatus) {
    const VersionCase& c = GetParam();
    // The rule is checked directly first and then through a full download, so a failure shows
    // whether the decision or the path to it broke. A missing status counts as 0 in both.
    EXPECT_EQ(ConfigManager::DecideServiceStatus(c.local, c.remote, c.received.value_or(0)), c.want);
    Start(LocalXml(c.local));
    Script(Good(RemoteXml(c.remote, c.received, "02:00 ~ 04:00")));
    Download();
    EXPECT_EQ(Status(), c.want);
    EXPECT_EQ(config->mCDNData->ServiceCheckTime, "02:00 ~ 04:00");
}

// The rows fix an order of precedence. A received 1 wins outright; otherwise a lower local version
// gives 2 and a higher one gives 3; only equal versions let the received status through, and then
// values outside 0 to 4 become 4. For example, 10 against 11 with status 5 gives 2, because the
// versions decide before the unknown status is looked at, while 10 against 10 with 7 gives 4.
INSTANTIATE_TEST_SUITE_P(ConfigVersionTable, ConfigVersions,
                         testing::Values(VersionCase{10, 11, 0, 2},  // older build: update needed
                                         VersionCase{12, 11, 0, 3},  // newer build: check mode
                                         VersionCase{10, 11, 1, 1},  // inspection wins over versions
                                         VersionCase{12, 11, 1, 1}, VersionCase{10, 10, 1, 1},
                                         VersionCase{10, 10, 0, 0},
                                         VersionCase{10, 10, 2, 2},  // equal: as received
                                         VersionCase{10, 10, 3, 3},
                                         VersionCase{10, 10, 4, 4},  // reported like a failed download
                                         VersionCase{10, 11, 4, 2},  // a difference wins over other statuses
                                         VersionCase{12, 11, 2, 3}, VersionCase{10, 10, std::nullopt, 0},
                                         VersionCase{10, 11, std::nullopt, 2}, VersionCase{-1, 0, 0, 2},
                                         VersionCase{10, 10, 7, 4},  // unknown: like a failed download
                                         VersionCase{10, 10, -1, 4}, VersionCase{10, 11, 5, 2}));

TEST_F(ConfigManagerTest, OutsideTextReachesTheLogAsAShortPrefixOnly) {
    std::optional<testsupport::LogCapture> log(base::Channels::INFO);
    Start();
    // 4u << 20 is 4,194,304 characters, so one log line quoting the value in full would exceed the
    // 400 limit thousands of times over.
    const std::string huge(4u << 20, 'x');
    Script(Good("<ConfigXmlData><GameVersion>" + huge + "</GameVersion></ConfigXmlData>"));
    Download();
    // The lines are copied out first, because reset destroys the capture that holds them.
    const auto lines = log->Lines();
    log.reset();
    EXPECT_EQ(Status(), 4);
    std::size_t longest = 0, mentions = 0;
    for (const auto& line : lines) {
        longest = std::max(longest, line.size());
        mentions += line.find("xxxxxxxxxx") != std::string::npos;
    }
    // At least one line must quote the value; without this check the length limit would also pass
    // if nothing had been logged.
    EXPECT_GE(mentions, 1u);
    EXPECT_LT(longest, 400u);
}

// The first start uses up the network error and is then waiting to retry when Download starts
// again. The second start has to drop the old callback as well as the old attempt, so first stays
// 0 while calls becomes 1.
TEST_F(ConfigManagerTest, ADownloadStartedAgainStartsOverAndCallsOnlyTheNewCallback) {
    Start();
    Script(NetworkError());
    Script(Good(RemoteXml()));
    int first = 0;
    config->StartLoadCDN([&] { ++first; });
    runtime->Step(Dt);
    EXPECT_TRUE(config->IsDownloading());
    Download();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Status(), 0);
}

// No packaged resource is given, so the local data can only come from the data address. Download
// is called while that fetch is still open, and the remote request has to wait for it, since
// CdnUrl is not known before. Local 10 against remote 11 then gives status 2, which shows that the
// fetched version was used.
TEST_F(ConfigManagerTest, ADataFolderAddressFetchesThePackagedCopyFirst) {
    early.emplace_back("http://data.test/game/Resources/game_status", Good(LocalXml(10)));
    Start(std::nullopt, "http://data.test/game");
    EXPECT_TRUE(config->IsLocalLoading());
    Script(Good(RemoteXml(11, 0)));
    Download();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(Requests()[0].url, "http://data.test/game/Resources/game_status");
    EXPECT_EQ(Requests()[1].url, RemoteUrl);
    EXPECT_EQ(config->mLocalData->PacketVersion, 3);
    EXPECT_EQ(Status(), 2);
}

TEST_F(ConfigManagerTest, AFailedFetchOfThePackagedCopyEndsInStatusFour) {
    early.emplace_back("http://data.test/game/Resources/game_status", NetworkError());
    Start(std::nullopt, "http://data.test/game");
    Download();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Status(), 4);
    // The fetch of the packaged copy is not repeated, unlike the remote download, and without its
    // CdnUrl no remote request can follow.
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(config->LocalError().empty());
}

// --- the record ----------------------------------------------------------------------------

TEST(ConfigXml, ReadsFieldsInAnyOrderAndIgnoresOthers) {
    const auto data = ConfigXmlData::FromXml(
        "<ConfigXmlData><ServiceStatus> 3 </ServiceStatus><Extra>x</Extra><GameVersion>-7</GameVersion>"
        "<ChannelServer>10.0.0.2</ChannelServer><!-- note --><PacketVersion>+5</PacketVersion>"
        "<ServiceCheckTime>Mon 02:00</ServiceCheckTime></ConfigXmlData>");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->ServiceStatus, 3);
    EXPECT_EQ(data->GameVersion, -7);
    EXPECT_EQ(data->PacketVersion, 5);
    EXPECT_EQ(data->ChannelServer, "10.0.0.2");
    EXPECT_EQ(data->CheckServer, "");
    EXPECT_EQ(data->CdnUrl, "");
    EXPECT_EQ(data->ServiceCheckTime, "Mon 02:00");
}

TEST(ConfigXml, AnEmptyDocumentElementGivesAnEmptyRecord) {
    const auto data = ConfigXmlData::FromXml("<ConfigXmlData/>");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, ConfigXmlData{});
}

// An absent number is fine, but a present one must be a complete decimal that fits: an empty
// element, 0x1, "1 2" and 99999999999, which is above the 32-bit maximum of 2147483647, each
// refuse the whole document. Every refusal must also fill in the error text.
TEST(ConfigXml, RefusesWhatIsNotAStatusDocument) {
    for (const char* text :
         {"", "   ", "<ConfigXmlData>", "<ConfigXmlData><GameVersion>1</ConfigXmlData>", "<Other/>",
          "<ConfigXmlData><GameVersion>99999999999</GameVersion></ConfigXmlData>",
          "<ConfigXmlData><GameVersion></GameVersion></ConfigXmlData>",
          "<ConfigXmlData><ServiceStatus>0x1</ServiceStatus></ConfigXmlData>",
          "<ConfigXmlData><ServiceStatus>1 2</ServiceStatus></ConfigXmlData>"}) {
        std::string error;
        EXPECT_FALSE(ConfigXmlData::FromXml(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The values are chosen to be hard to write: & and < need escaping, the name is not ASCII,
// 2147483647 is the largest 32-bit value, and the outer spaces of a text field must survive
// although those around numbers are dropped.
TEST(ConfigXml, WritesWhatItReads) {
    ConfigXmlData data;
    data.CdnUrl = "http://cdn.test/a?b=1&c=<2>";
    data.ChannelServer = "채널";
    data.PacketVersion = -3;
    data.GameVersion = 2147483647;
    data.ServiceStatus = 1;
    data.ServiceCheckTime = "  02:00 ~ 04:00  ";
    const auto back = ConfigXmlData::FromXml(data.ToXml());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, data);
}

// Reads the real files, so an edit to one of them can fail this test. The result 0 is possible
// only with equal GameVersion values and a published status of 0, so a version change has to be
// made in both files.
TEST(ConfigPackaged, TheBuildsStatusFileAndThePublishedOneAgree) {
    rt::FileResources resources;
    const auto local = resources.LoadText(ConfigManager::ConfigFileName);
    ASSERT_TRUE(local.has_value());
    const auto localData = ConfigXmlData::FromXml(*local);
    ASSERT_TRUE(localData.has_value());
    EXPECT_FALSE(localData->CdnUrl.empty());
    EXPECT_GT(localData->PacketVersion, 0);
    const auto published = resources.LoadText("Status/Android_game_status.xml");
    ASSERT_TRUE(published.has_value());
    const auto publishedData = ConfigXmlData::FromXml(*published);
    ASSERT_TRUE(publishedData.has_value());
    EXPECT_FALSE(publishedData->ChannelServer.empty());
    // A fresh build against its own server starts with the service running.
    EXPECT_EQ(ConfigManager::DecideServiceStatus(localData->GameVersion, publishedData->GameVersion,
                                                 publishedData->ServiceStatus),
              0);
}

}  // namespace
