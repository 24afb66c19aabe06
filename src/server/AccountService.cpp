#include "server/AccountService.h"

#include <sodium.h>

#include "server/Profile.h"

namespace server {
namespace {

inline constexpr base::LogChannel ACCOUNT{"ACCOUNT"};
// Longest platform id taken; the longest real ones (device identifiers, social ids) are far shorter.
inline constexpr std::size_t PlatformIdMaxBytes = 256;

}  // namespace

// The handlers capture `this`, so the service has to live for as long as the core can dispatch to
// it. Only the keep-alive answer needs no service state.
AccountService::AccountService(ServerCore& core) : m_core(core), m_log(base::Logger(ACCOUNT)) {
    core.On<CS_CLIENT_ALIVE_SND>(
        Access::Always, [](Session& s, const CS_CLIENT_ALIVE_SND&) { s.Send(SC_CLIENT_ALIVE_RET{}); });
    core.On<CS_ENCRYPT_KEY_REQ>(Access::BeforeKey, [this](Session& s, const auto& m) { OnKey(s, m); });
    core.On<CS_LOGIN_REQ>(Access::AfterKey, [this](Session& s, const auto& m) { OnLogin(s, m); });
    core.On<CS_MEMBER_REGIST_REQ>(Access::AfterKey, [this](Session& s, const auto& m) { OnRegister(s, m); });
    core.On<CS_MEMBER_EDIT_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnEdit(s, m); });
    core.On<CS_CONNECTACCOUNT_REQ>(Access::SignedIn,
                                   [this](Session& s, const auto& m) { OnConnectAccount(s, m); });
    core.On<CS_MY_BUDDY_ID_REGIST>(Access::SignedIn,
                                   [this](Session& s, const auto& m) { OnBuddyIdRegist(s, m); });
    if (!core.Settings().PcIdAllowed())
        m_log->info(
            "desktop-id logins (PC_ID) are refused with code {}: set Server.AllowPcIdLogin=on to accept them",
            Code(ServerError::LoginTypeRefused));
}

// A version mismatch is answered before any key is made, so that session is neither given a key
// nor marked as keyed.
void AccountService::OnKey(Session& s, const CS_ENCRYPT_KEY_REQ& req) {
    SC_ENCRYPT_KEY_RES res;
    if (req.iClientPacketVersion != m_core.Settings().PacketVersion) {
        m_log->info("session {}: packet version {} refused (this server speaks {})", s.Id(),
                    req.iClientPacketVersion, m_core.Settings().PacketVersion);
        res.sErrorCode = Code(ServerError::PacketVersion);
        s.Send(res);
        return;
    }
    std::uint32_t key = 0;
    while (key == 0) key = randombytes_random();  // a zero key would leave bodies readable
    res.iServerPacketVersion = m_core.Settings().PacketVersion;
    res.iEncryptKey = key;
    s.Send(res);  // still readable: the client has no key until it reads this
    m_core.SetKey(s, key);
    m_core.MarkKeyed(s);
}

// Returns nullopt for a usable type. The type arrives as a raw byte, so values outside the enum
// are possible: 0 and 6 are refused, 2 to 5 pass, and 1 passes only when the settings allow it.
std::optional<ServerError> AccountService::RefuseType(std::uint8_t type) const {
    if (type < static_cast<std::uint8_t>(LoginType::PC_ID) ||
        type > static_cast<std::uint8_t>(LoginType::GAMECENTER))
        return ServerError::LoginTypeRefused;
    if (type == static_cast<std::uint8_t>(LoginType::PC_ID) && !m_core.Settings().PcIdAllowed())
        return ServerError::LoginTypeRefused;
    return std::nullopt;
}

// Shared by login and registration, whose answers both carry userBasicInfo. `res` goes out with
// the error code it already holds, so call this on success only and after SignIn. The core is told
// last, once all three records have been sent.
template <class Res>
void AccountService::SendAccount(Session& s, Res& res, const Account& a) {
    res.userBasicInfo = BasicInfo(m_core.Settings(), a);
    s.Send(res);
    s.Send(GameInfo(m_core.Settings(), a));
    s.Send(MoneyInfo(a));
    m_core.SignedInAnswered(s);
}

// The checks run from cheap to costly: session state, type, blocked address, id length, and only
// then the hash and the store. Each refusal sends a single answer and leaves the sign-in state as
// it was.
void AccountService::OnLogin(Session& s, const CS_LOGIN_REQ& req) {
    SC_LOGIN_RES res;
    auto refuse = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (s.SignedIn()) return refuse(ServerError::AlreadySignedIn);
    if (auto why = RefuseType(req.bFlatformType)) {
        m_log->info("session {}: login type {} refused", s.Id(), req.bFlatformType);
        return refuse(*why);
    }
    // Tested before the lookup, so a blocked address gets the same answer whether or not the
    // account exists.
    if (m_core.LoginBlocked(s.Address())) {
        m_log->warn("session {}: login refused, too many failed logins from {}", s.Id(), s.Address());
        return refuse(ServerError::TooManyFailures);
    }
    // An empty or oversized id counts as a failed login and gets the same code as an unknown one,
    // but is never hashed.
    if (req.szFlatformId.empty() || req.szFlatformId.size() > PlatformIdMaxBytes) {
        m_core.CountFailedLogin(s.Address());
        return refuse(ServerError::UnknownAccount);
    }
    const auto hash = m_core.HashIdentity(req.bFlatformType, req.szFlatformId);
    const auto uid = m_core.Store().FindIdentity(hash);
    // An identity whose account does not load also ends as nullopt, and is counted and answered
    // like an unknown id.
    const auto account = uid ? m_core.Store().LoadAccount(*uid) : std::nullopt;
    if (!account) {
        m_core.CountFailedLogin(s.Address());
        // Log lines name an identity by its short hash, which keeps the platform id itself out of
        // the log.
        m_log->info("session {}: no account for id {} (type {})", s.Id(), ServerCore::ShortHash(hash),
                    req.bFlatformType);
        return refuse(ServerError::UnknownAccount);
    }
    m_core.SignIn(s, account->uid);
    m_log->info("session {}: account {} signed in (id {}, type {})", s.Id(), account->uid,
                ServerCore::ShortHash(hash), req.bFlatformType);
    SendAccount(s, res, *account);
}

void AccountService::OnRegister(Session& s, const CS_MEMBER_REGIST_REQ& req) {
    SC_MEMBER_REGIST_RES res;
    auto refuse = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (s.SignedIn()) return refuse(ServerError::AlreadySignedIn);
    if (auto why = RefuseType(req.bFlatformType)) return refuse(*why);
    // An address blocked for guessing ids may not go on guessing through registrations, and
    // accounts from one address are limited in time, not only by the request rate.
    if (m_core.LoginBlocked(s.Address())) {
        m_log->warn("session {}: registration refused, too many failed logins from {}", s.Id(), s.Address());
        return refuse(ServerError::TooManyFailures);
    }
    if (m_core.Throttled(ServerCore::Throttle::Registration, s.Address())) {
        m_log->warn("session {}: registration refused, too many registrations from {}", s.Id(), s.Address());
        return refuse(ServerError::TooManyFailures);
    }
    if (req.szPlatformId.empty() || req.szPlatformId.size() > PlatformIdMaxBytes)
        return refuse(ServerError::BadRequest);
    const auto key = NicknameKey(req.szNickname);
    if (!key) return refuse(ServerError::InvalidNickname);
    const auto nation = NationCode(req.szNationCode);
    if (!nation || !ValidPicUrl(req.szPicImgUrl, m_core.Settings().PrivatePicHostsAllowed()))
        return refuse(ServerError::BadRequest);
    // "This id has an account" tells a guesser as much as a login would: it counts the same, and
    // it is answered before the nickname is looked at, so that the answer does not depend on it.
    const auto hash = m_core.HashIdentity(req.bFlatformType, req.szPlatformId);
    if (m_core.Store().FindIdentity(hash)) {
        m_core.CountFailedLogin(s.Address());
        return refuse(ServerError::AlreadyRegistered);
    }
    m_core.CountAgainst(ServerCore::Throttle::Registration, s.Address());

    const auto& settings = m_core.Settings();
    Account fields;
    fields.nickname = req.szNickname;
    fields.nationCode = *nation;
    fields.picUrl = req.szPicImgUrl;
    fields.avatarIcon = req.bAvatarIcon;
    fields.coins = settings.StartCoins;
    fields.crystals = settings.StartCrystals;
    const auto created = m_core.Store().CreateAccount(fields, *key, hash);
    switch (created.status) {
        case CreateStatus::NicknameTaken:
            return refuse(ServerError::NicknameTaken);
        case CreateStatus::IdentityTaken:
            m_core.CountFailedLogin(s.Address());
            return refuse(ServerError::AlreadyRegistered);
        case CreateStatus::Failed:
            return refuse(ServerError::StoreFailure);
        case CreateStatus::Ok:
            break;
    }
    const auto account = m_core.Store().LoadAccount(created.uid);
    if (!account) return refuse(ServerError::StoreFailure);
    m_core.SignIn(s, account->uid);
    m_log->info("session {}: account {} registered (id {}, type {})", s.Id(), account->uid,
                ServerCore::ShortHash(hash), req.bFlatformType);
    SendAccount(s, res, *account);
}

void AccountService::OnEdit(Session& s, const CS_MEMBER_EDIT_REQ& req) {
    SC_MEMBER_EDIT_RES res;
    auto refuse = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (req.iUid != s.Uid()) return refuse(ServerError::BadRequest);
    const auto nation = NationCode(req.szNationCode);
    if (!nation || !ValidPicUrl(req.szPicImgUrl, m_core.Settings().PrivatePicHostsAllowed()))
        return refuse(ServerError::BadRequest);
    auto account = m_core.Store().LoadAccount(s.Uid());
    if (!account) return refuse(ServerError::StoreFailure);
    account->nationCode = *nation;
    account->picUrl = req.szPicImgUrl;
    account->avatarIcon = req.bAvatarIcon;
    if (!m_core.Store().SaveAccount(*account)) return refuse(ServerError::StoreFailure);
    res.userBasicInfo = BasicInfo(m_core.Settings(), *account);
    s.Send(res);
}

// Links a further platform identity to the signed-in account. Repeating a link that already exists
// is answered Ok without a write, so a client can retry; an identity owned by another account is
// refused, not moved.
void AccountService::OnConnectAccount(Session& s, const CS_CONNECTACCOUNT_REQ& req) {
    SC_CONNECTACCOUNT_RES res;
    auto answer = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (auto why = RefuseType(req.byPlatformType)) return answer(*why);
    if (req.strPlatformId.empty() || req.strPlatformId.size() > PlatformIdMaxBytes)
        return answer(ServerError::BadRequest);
    const auto hash = m_core.HashIdentity(req.byPlatformType, req.strPlatformId);
    if (const auto owner = m_core.Store().FindIdentity(hash)) {
        if (*owner == s.Uid()) return answer(ServerError::Ok);
        m_log->info("session {}: id {} already belongs to another account", s.Id(),
                    ServerCore::ShortHash(hash));
        return answer(ServerError::IdentityTaken);
    }
    if (!m_core.Store().LinkIdentity(hash, s.Uid())) return answer(ServerError::StoreFailure);
    m_log->info("session {}: account {} linked id {} (type {})", s.Id(), s.Uid(), ServerCore::ShortHash(hash),
                req.byPlatformType);
    answer(ServerError::Ok);
}

void AccountService::OnBuddyIdRegist(Session& s, const CS_MY_BUDDY_ID_REGIST& req) {
    // No answer exists for this request: problems are only logged.
    if (req.byPlatformType != static_cast<std::uint8_t>(LoginType::FACEBOOK) || req.szPlatformId.empty() ||
        req.szPlatformId.size() > PlatformIdMaxBytes) {
        m_log->info("session {}: social id registration with type {} ignored", s.Id(), req.byPlatformType);
        return;
    }
    // Kept apart from sign-in identities: naming a social id here never opens an account to it.
    const auto hash = m_core.HashIdentity(SocialIdDomain, req.szPlatformId);
    const auto owner = m_core.Store().FindIdentity(hash);
    if (owner && *owner != s.Uid()) {
        m_log->info("session {}: social id {} belongs to another account; ignored", s.Id(),
                    ServerCore::ShortHash(hash));
        return;
    }
    if (!owner && !m_core.Store().LinkIdentity(hash, s.Uid())) return;
    if (ValidPicUrl(req.szPicImgUrl, m_core.Settings().PrivatePicHostsAllowed()) &&
        !req.szPicImgUrl.empty()) {
        if (auto account = m_core.Store().LoadAccount(s.Uid())) {
            account->picUrl = req.szPicImgUrl;
            m_core.Store().SaveAccount(*account);
        }
    }
}

}  // namespace server
