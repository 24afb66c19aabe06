/*
 * Builds the whole advertising environment in a constructor, so a test starts with a running
 * runtime and just has to call InitAds. One RecordingHost::Log links the parts: tests set its
 * counts, the host answers the adapters from it, and the message handler appends delivered video
 * results to its calls. Nothing moves until Step runs frames, so a test decides when loads
 * complete and when queued results arrive.
 */
#pragma once
// A fresh runtime with in-memory services, the packaged texts and build configuration, a
// manager object with the main message queue and the advertising adapter, a scene's popup layer,
// and a recording host in place of the user model and the channel connection; the rewarded
// videos' results are recorded as the queue delivers them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/MainMessageHandler.h"
#include "network/RewardVideoMsg.h"
#include "platform/GoogleADMobManager.h"
#include "platform/GoogleADMobManager_Banner.h"
#include "platform/GoogleADMobManager_Interstitial.h"
#include "platform/GoogleADMobManager_Reward.h"
#include "platform/HouseAdvertisingKit.h"
#include "platform/PlatformHost.h"
#include "platform/PlatformKits.h"
#include "runtime/Runtime.h"
#include "runtime/Test.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/LocalizeManager.h"
#include "shell/SW_TAG.h"
#include "ui/PopupLayer.h"

// Answers from a Log owned elsewhere, through a reference. Changes a test makes after the host is
// installed are seen at the next question, and the Log has to outlive the host.
class RecordingHost : public PlatformHost {
public:
    struct Log {
        std::int32_t winCount = 0;
        std::int32_t winCountAI = 0;
        std::int32_t ads = 0;
        std::int32_t adsCrystal = 0;
        std::int32_t spin = 0;
        std::int32_t spinAds = 0;
        std::string account = "42";
        std::string nickname = "Ann";
        std::vector<std::string> calls;  // what the adapters told or sent, in order
    };
    explicit RecordingHost(Log& log) : m_log(log) {}
    std::int32_t WinCount() const override { return m_log.winCount; }
    std::int32_t WinCountAI() const override { return m_log.winCountAI; }
    std::int32_t AdsEnableCount() const override { return m_log.ads; }
    std::int32_t AdsCrystalEnableCount() const override { return m_log.adsCrystal; }
    std::int32_t SpinEnableCount() const override { return m_log.spin; }
    std::int32_t SpinAdsEnableCount() const override { return m_log.spinAds; }
    std::string AccountId() const override { return m_log.account; }
    std::string Nickname() const override { return m_log.nickname; }
    void SetFriendPlatformFacebook(bool linked) override {
        m_log.calls.push_back(linked ? "FRIEND_PLATFORM FACEBOOK" : "FRIEND_PLATFORM NONE");
    }
    void UserPhotoComplete() override { m_log.calls.push_back("PHOTO_COMPLETE"); }
    void LoginSocialToReconnect() override { m_log.calls.push_back("LINK_PLAY_SERVICES"); }
    void MyBuddyIdRegist(std::uint8_t type, const std::string& id, const std::string& url) override {
        // to_string turns the byte into a number, so type 1 is written as "1" and not as a control
        // character.
        m_log.calls.push_back("CS_MY_BUDDY_ID_REGIST " + std::to_string(type) + " " + id + " " + url);
    }

private:
    Log& m_log;
};

class PlatformFixture : public testing::Test {
public:
    static constexpr float Dt = rt::Test::Dt;

    PlatformFixture() {
        rt::Services services = rt::MakeTestServices(&doubles);
        // Replaces the test double, because the texts and the build configuration are read from
        // the packaged files.
        services.resources = std::make_unique<rt::FileResources>();
        runtime = std::make_unique<rt::Runtime>(std::move(services));
        PlatformHost::Set(std::make_unique<RecordingHost>(host));
        rt::GameObject* texts = runtime->CreateObject("Localize");
        runtime->DontDestroyOnLoad(texts);
        texts->AddComponent<LocalizeManager>();
        manager = runtime->CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        runtime->DontDestroyOnLoad(manager);
        // The handler captures this and runs when the queue is drained during a frame, so it must
        // not outlive the fixture; the destructor sees to that.
        manager->AddComponent<MainMessageHandler>()->SetHandler<Message::RewardVideoMsg>(
            [this](Message::RewardVideoMsg& msg) { host.calls.push_back(ResultText(msg)); });
        GoogleADMobManager::AddComponents(*manager);
        auto kit = std::make_unique<platform::HouseAdvertisingKit>(2.f);
        // Taken before the move, after which kit is empty.
        house = kit.get();
        PlatformKits::Get().SetAds(std::move(kit));
        layer = PopupLayer::Create(*runtime);
        Step();
    }
    // Members are destroyed in reverse order, which would leave runtime, declared first, until
    // after doubles and host. It was built on the doubles and its handler writes to host, so it is
    // released here while both still exist.
    ~PlatformFixture() override { runtime.reset(); }

    void Step(int frames = 1) { rt::Test::StepFrames(*runtime, frames); }
    void StepSeconds(float seconds) { rt::Test::StepSeconds(*runtime, seconds); }
    bool Click(const std::string& path) { return rt::Test::Click(*runtime, path); }
    bool Shown(const std::string& path) { return rt::Test::IsShown(*runtime, path); }
    std::string Label(const std::string& path) { return rt::Test::LabelText(*runtime, path); }
    // Sets the adverts up as the login routine does, and lets their loads complete.
    void InitAds(bool settle = true) {
        GoogleADMobManager::Get()->InitADMob();
        // With settle false the loads are still pending on return, for tests of what happens
        // before they complete.
        if (settle) Step(2);
    }
    const std::vector<std::string>& Calls() const { return host.calls; }
    // A result as the queue delivered it: "SUCCESS 0", "LOADFAIL 2 <the kit's text>".
    static std::string ResultText(const Message::RewardVideoMsg& msg) {
        // Indexed by the enum's value, so the names must stay in the enum's order.
        static const char* const results[] = {"SUCCESS", "FORCE_CLOSE", "LOADFAIL", "__MAX__"};
        std::string text = std::string(results[int(msg.result)]) + " " + std::to_string(int(msg.rewardType));
        // The kit's text is added only when there is one, so a success has no trailing space.
        return msg.errorMsg.empty() ? text : text + " " + msg.errorMsg;
    }

    std::unique_ptr<rt::Runtime> runtime;
    rt::TestServiceDoubles doubles;
    RecordingHost::Log host;
    rt::GameObject* manager = nullptr;
    // Not owned: PlatformKits holds the kit. Tests use it to decide what fills and to read the
    // clip's length.
    platform::HouseAdvertisingKit* house = nullptr;
    PopupLayer layer;
};
