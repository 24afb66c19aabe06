#include "platform/PlatformHost.h"

#include "network/Channel_Sender.h"
#include "runtime/IPreferences.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/OptionManager.h"

namespace {

// The game's own: requests through the channel connection. Until the user model exists the
// counts read 0 and the account is empty.
class ChannelPlatformHost : public PlatformHost {
public:
    std::int32_t WinCount() const override { return 0; }
    std::int32_t WinCountAI() const override { return 0; }
    std::int32_t AdsEnableCount() const override { return 0; }
    std::int32_t AdsCrystalEnableCount() const override { return 0; }
    std::int32_t SpinEnableCount() const override { return 0; }
    std::int32_t SpinAdsEnableCount() const override { return 0; }
    std::string AccountId() const override { return {}; }
    std::string Nickname() const override { return {}; }

    void SetFriendPlatformFacebook(bool linked) override {
        rt::Runtime* runtime = rt::Runtime::Current();
        rt::IPreferences* store = runtime ? runtime->SecurePreferences() : nullptr;
        if (store &&
            !store->SetString(OptionManager::Keys::FriendInfoPlatformType, linked ? "FACEBOOK" : "NONE"))
            DebugUtil::Warning("The linked friend platform was not stored");
    }
    void UserPhotoComplete() override {}
    void LoginSocialToReconnect() override {}

    void MyBuddyIdRegist(std::uint8_t platformType, const std::string& platformId,
                         const std::string& picUrl) override {
        if (Channel_Sender* sender = Channel_Sender::Get())
            sender->CS_MY_BUDDY_ID_REGIST(platformType, platformId, picUrl);
    }
    void AdsReward(std::uint8_t isCrystal) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->ADS_REWARD_REQ(isCrystal);
    }
    void DailyBonus(std::uint8_t showVideo) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->DAILY_BONUS_REQ(showVideo);
    }
    void Spin(std::uint8_t spinType) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->SPIN_REQ(spinType);
    }
};

}  // namespace

PlatformHost& PlatformHost::Get() {
    return rt::SharedInstance<PlatformHost>(
        []() -> std::unique_ptr<PlatformHost> { return std::make_unique<ChannelPlatformHost>(); });
}

void PlatformHost::Set(std::unique_ptr<PlatformHost> host) {
    if (rt::Runtime* runtime = rt::Runtime::Current()) {
        runtime->Shared().Put(std::move(host));
        return;
    }
    DebugUtil::Error("PlatformHost::Set needs a runtime; the host given is dropped");
}
