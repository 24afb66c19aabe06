#pragma once
// Key exchange, sign-in, registration, profile edits and linking platform accounts.
#include "server/ServerCore.h"

namespace server {

// The client's login types (PLATFORM_LOGINTYPE).
enum class LoginType : std::uint8_t {
    NONE = 0,
    PC_ID = 1,
    GUEST = 2,
    FACEBOOK = 3,
    GOOGLE = 4,
    GAMECENTER = 5
};

class AccountService {
public:
    explicit AccountService(ServerCore& core);

private:
    void OnKey(Session& s, const CS_ENCRYPT_KEY_REQ& req);
    void OnLogin(Session& s, const CS_LOGIN_REQ& req);
    void OnRegister(Session& s, const CS_MEMBER_REGIST_REQ& req);
    void OnEdit(Session& s, const CS_MEMBER_EDIT_REQ& req);
    void OnConnectAccount(Session& s, const CS_CONNECTACCOUNT_REQ& req);
    void OnBuddyIdRegist(Session& s, const CS_MY_BUDDY_ID_REGIST& req);
    // Why a platform type cannot sign in here, if it cannot.
    std::optional<ServerError> RefuseType(std::uint8_t type) const;
    // A signed-in session's answer `res` with the account's basic info, then its game and money
    // records.
    template <class Res>
    void SendAccount(Session& s, Res& res, const Account& a);

    ServerCore& m_core;
    std::shared_ptr<spdlog::logger> m_log;
};

}  // namespace server
