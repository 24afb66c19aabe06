#pragma once
// The rest of the game as the adapters see it, behind one seam: what they read of the signed-in
// user (win counts, free videos and spins, the account), what they tell it (the linked friend
// platform, the finished photo, linking a play-services account), and the social id's
// registration. (A rewarded video's result goes to the lobby's reward handler as a RewardVideoMsg.)
// The channel connection's form is made on first use; tests put a recording double in its place.
#include <cstdint>
#include <memory>
#include <string>

class PlatformHost {
public:
    virtual ~PlatformHost() = default;

    // The current runtime's host: the one set last, else the game's own (made on first use). It
    // goes with the runtime; Set(nullptr) drops it.
    static PlatformHost& Get();
    static void Set(std::unique_ptr<PlatformHost> host);

    // The signed-in user.
    virtual std::int32_t WinCount() const = 0;
    virtual std::int32_t WinCountAI() const = 0;
    virtual std::int32_t AdsEnableCount() const = 0;
    virtual std::int32_t AdsCrystalEnableCount() const = 0;
    virtual std::int32_t SpinEnableCount() const = 0;
    virtual std::int32_t SpinAdsEnableCount() const = 0;
    // The account the local play services sign in with; empty before a sign-in.
    virtual std::string AccountId() const = 0;
    virtual std::string Nickname() const = 0;

    // The linked friend platform: the social network after its login, none after its logout.
    virtual void SetFriendPlatformFacebook(bool linked) = 0;
    // The social network's picture of the user is done (downloaded or failed).
    virtual void UserPhotoComplete() = 0;
    // Linking a play-services account, asked by the leaderboard's notice.
    virtual void LoginSocialToReconnect() = 0;

    // The channel server signed the user in: requests that need a signed-in session and came
    // before it (the social login answers while the connection is still being made) go out now.
    virtual void SignedIn() {}

    // Requests to the channel server.
    virtual void MyBuddyIdRegist(std::uint8_t platformType, const std::string& platformId,
                                 const std::string& picUrl) = 0;
};
