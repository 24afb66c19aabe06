/*
 * Connects the platform adapters to the user model, the platform settings and the channel
 * connection, and keeps one host in the runtime's shared storage. Each call looks up the object it
 * needs at that moment, so the host can exist before they do. A social id registration that comes
 * too early is held here and sent again when the sign-in is reported.
 */
#include "platform/PlatformHost.h"

#include <optional>

#include "network/Channel_Sender.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/PlatformManager.h"

namespace {

// The game's own: the user model, the platform settings and the channel connection. Without a
// user model (before start-up made it) the counts read 0 and the account is empty.
class ChannelPlatformHost : public PlatformHost {
public:
    // Takes the field as a callable so that the null check on the user model stands in one place
    // for the six counts.
    template <class Field>
    static std::int32_t Read(Field field) {
        const MainUserDataInfo* user = MainUserDataInfo::Get();
        return user ? field(*user) : 0;
    }
    std::int32_t WinCount() const override {
        return Read([](const MainUserDataInfo& u) { return u.iWinCount; });
    }
    std::int32_t WinCountAI() const override {
        return Read([](const MainUserDataInfo& u) { return u.iWinCountAI; });
    }
    std::int32_t AdsEnableCount() const override {
        return Read([](const MainUserDataInfo& u) { return u.m_adsEnableCount; });
    }
    std::int32_t AdsCrystalEnableCount() const override {
        return Read([](const MainUserDataInfo& u) { return u.m_adsCrystalEnableCount; });
    }
    std::int32_t SpinEnableCount() const override {
        return Read([](const MainUserDataInfo& u) { return u.m_spinEnableCount; });
    }
    std::int32_t SpinAdsEnableCount() const override {
        return Read([](const MainUserDataInfo& u) { return u.m_spinAdsEnableCount; });
    }
    // A uid of 0 counts as no account and gives the empty text; a uid of 42 gives "42".
    std::string AccountId() const override {
        const MainUserDataInfo* user = MainUserDataInfo::Get();
        return user && user->m_basicInfo.iUid != 0 ? std::to_string(user->m_basicInfo.iUid) : std::string();
    }
    std::string Nickname() const override {
        const MainUserDataInfo* user = MainUserDataInfo::Get();
        return user ? user->m_basicInfo.szNickname : std::string();
    }

    void SetFriendPlatformFacebook(bool linked) override {
        if (PlatformManager* platform = PlatformManager::Get())
            platform->SetFriendPlatformType(linked ? PLATFORM_LOGINTYPE::FACEBOOK : PLATFORM_LOGINTYPE::NONE);
    }
    void UserPhotoComplete() override {
        if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->UserPhotoComplete();
    }
    // The desktop's play services belong to the signed-in account: linking is signing in to them.
    void LoginSocialToReconnect() override {
        SocialServiceManager::Get().Authenticate([](bool success) {
            if (success) SocialArchieveManager::Get().LoadArchievement();
        });
    }

    void SignedIn() override {
        m_signedIn = true;
        if (!m_pendingBuddyId) return;
        const BuddyId pending = *m_pendingBuddyId;
        // Copied out and cleared before the call, because MyBuddyIdRegist stores the request again
        // when there is no sender; clearing afterwards would lose it.
        m_pendingBuddyId.reset();
        MyBuddyIdRegist(pending.platformType, pending.platformId, pending.picUrl);
    }
    // Before the sign-in the server would refuse it: the last one waits for SignedIn.
    void MyBuddyIdRegist(std::uint8_t platformType, const std::string& platformId,
                         const std::string& picUrl) override {
        Channel_Sender* sender = Channel_Sender::Get();
        if (!m_signedIn || !sender) {
            // One slot only: a newer request replaces the one that waits.
            m_pendingBuddyId = BuddyId{platformType, platformId, picUrl};
            return;
        }
        sender->CS_MY_BUDDY_ID_REGIST(platformType, platformId, picUrl);
    }

private:
    struct BuddyId {
        std::uint8_t platformType = 0;
        std::string platformId;
        std::string picUrl;
    };
    bool m_signedIn = false;
    std::optional<BuddyId> m_pendingBuddyId;
};

}  // namespace

PlatformHost& PlatformHost::Get() {
    // The return type is spelled out because the lambda makes the derived host while the shared
    // slot is keyed by the base type.
    return rt::SharedInstance<PlatformHost>(
        []() -> std::unique_ptr<PlatformHost> { return std::make_unique<ChannelPlatformHost>(); });
}

// Ownership passes to the runtime's shared storage, so without a runtime there is nowhere to keep
// the host and it is destroyed on return.
void PlatformHost::Set(std::unique_ptr<PlatformHost> host) {
    if (rt::Runtime* runtime = rt::Runtime::Current()) {
        runtime->Shared().Put(std::move(host));
        return;
    }
    DebugUtil::Error("PlatformHost::Set needs a runtime; the host given is dropped");
}
