#pragma once
// Buddy lists, buddy requests and game invitations. Requests, acceptances and deletions change
// both accounts and reach the other account at once when it is signed in.
#include "server/ServerCore.h"

namespace server {

class BuddyService {
public:
    explicit BuddyService(ServerCore& core);

private:
    void OnList(Session& s, const CS_BUDDIES_LIST_REQ& req);
    void OnRegist(Session& s, const CS_BUDDIES_REGIST_REQ& req);
    void OnAccept(Session& s, const CS_BUDDIES_ACCEPT_REQ& req);
    void OnDelete(Session& s, const CS_BUDDIES_DELETE_REQ& req);
    void OnInvite(Session& s, const CS_BUDDY_INVITE_REQ& req);
    // Tells a signed-in account that holds its list about one new entry.
    void Announce(std::int32_t to, const Account& about, std::uint8_t isRequest);

    ServerCore& m_core;
    std::shared_ptr<spdlog::logger> m_log;
};

}  // namespace server
