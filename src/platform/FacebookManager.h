#pragma once
// The social-network adapter: login with the read permissions, the user's profile, friends and
// invitable friends through the kit's graph requests, the user's picture, the social id's
// registration with the channel server, logout. Every member is static; the state is the
// current runtime's, one for the run.
//
// Ids and tokens of the kit never reach a log line in the clear (a short hash stands in), and
// pictures are fetched only from http or https addresses, through the runtime's HTTP client.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/IHttpClient.h"

class FacebookManager {
public:
    struct User {
        std::string id;
        std::string name;
        std::string email;  // never filled
        std::optional<rt::Picture> photoImage;
        std::string photo() const;
    };
    struct SocialFriend {
        std::string id;
        std::string name;
        std::string photo() const;
    };
    struct InvitableFriend {
        std::string id;
        std::string name;
        std::optional<std::string> photo;
    };
    struct State {
        User me;
        std::vector<SocialFriend> friends;
        std::vector<InvitableFriend> invitableFriends;
        std::vector<std::string> readPermissions{"public_profile", "email", "user_friends"};
        std::string LastResponse;
        std::function<void(bool)> m_loginSuccessCallBack;
    };
    using Callback = std::function<void()>;

    // The current runtime's state.
    static State& Shared();
    static User& me() { return Shared().me; }
    static std::vector<SocialFriend>& friends() { return Shared().friends; }
    static std::vector<InvitableFriend>& invitableFriends() { return Shared().invitableFriends; }

    static void LoginSocial_FaceBook(std::function<void(bool)> callback);
    static void Logout();
    static void GetProfile(Callback callback);
    static void GetFriends(Callback callback);
    static void GetInvitableFriends(Callback callback);
    // Downloads me.photo on the persistent manager object, polled once per frame.
    static void DownloadImg();

    // What others read of the kit.
    static bool Available();
    static bool IsLoggedIn();
    static std::string AccessTokenUserId();

    // The social network's address of a user's public picture: the graph host, then
    // "/{id}/picture" with the id escaped.
    static std::string PictureAddress(const std::string& id);
    // An address that may be fetched: http or https with a host.
    static bool IsWebAddress(std::string_view url);
};
