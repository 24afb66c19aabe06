#include "server/BuddyService.h"

#include <algorithm>

#include "protocol/XBinaryWriter.h"

#include "server/AccountService.h"
#include "server/Profile.h"

namespace server {
namespace {

inline constexpr base::LogChannel BUDDY{"BUDDY"};

// A new buddy takes a place on both lists: the asker's limit is named first.
ServerError RoomForABuddy(AccountStore& store, int max, std::int32_t me, std::int32_t other) {
    // BuddyCount covers accepted buddies only, so open requests take no place. With a limit of 50,
    // a count of 49 still has room and 50 is refused.
    if (store.BuddyCount(me) >= max) return ServerError::BuddyLimit;
    if (store.BuddyCount(other) >= max) return ServerError::TargetBuddyLimit;
    return ServerError::Ok;
}

}  // namespace

BuddyService::BuddyService(ServerCore& core) : m_core(core), m_log(base::Logger(BUDDY)) {
    core.On<CS_BUDDIES_LIST_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnList(s, m); });
    core.On<CS_BUDDIES_REGIST_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnRegist(s, m); });
    core.On<CS_BUDDIES_ACCEPT_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnAccept(s, m); });
    core.On<CS_BUDDIES_DELETE_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnDelete(s, m); });
    core.On<CS_BUDDY_INVITE_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnInvite(s, m); });
}

void BuddyService::OnList(Session& s, const CS_BUDDIES_LIST_REQ&) {
    const auto& st = m_core.Settings();
    // Entries past the caps (left from before them, or a lowered setting) are not listed.
    const auto rows =
        m_core.Store().BuddyList(s.Uid(), std::max(0, st.MaxBuddies) + std::max(0, st.MaxPendingRequests));
    const std::size_t perPage = static_cast<std::size_t>(std::max(1, st.BuddyPageSize));
    // A page is cut by count and by bytes: one over a packet could not be sent at all.
    constexpr std::size_t PageRoom = HEADER::MAX_PACKET_SIZE - HEADER::SIZE - 1 - 2;
    SC_BUDDIES_LIST_INFO info;
    info.isPagingStart = 1;
    std::size_t pageBytes = 0;
    std::vector<std::uint8_t> scratch;
    std::int16_t buddies = 0;
    for (const auto& entry : rows) {
        if (entry.row.status == 0) ++buddies;
        BUDDY_INFO b = BuddyInfo(st, entry.other, entry.row.status);
        scratch.clear();
        XBinaryWriter w(scratch);
        b.Write(w);
        const std::size_t bytes = w.Size();
        if (!info.buddyInfoList.empty() &&
            (info.buddyInfoList.size() == perPage || pageBytes + bytes > PageRoom)) {
            s.Send(info);
            info.isPagingStart = 0;
            info.buddyInfoList.clear();
            pageBytes = 0;
        }
        info.buddyInfoList.push_back(std::move(b));
        pageBytes += bytes;
    }
    // The first page goes out even when empty: it tells the client to forget its old list.
    if (!info.buddyInfoList.empty() || info.isPagingStart == 1) s.Send(info);
    SC_BUDDIES_LIST_DONE done;
    done.sBuddiesCount = buddies;
    done.sMaxBuddiesCount = static_cast<std::int16_t>(std::clamp(st.MaxBuddies, 0, 32767));
    s.Send(done);
    s.buddyListSent = true;
}

// Sends the entry as a continuation page, which adds to the client's list instead of restarting
// it, followed by fresh totals. `isRequest` is the row's status, 1 for a request and 0 for a
// buddy. Call it after the transaction, because the count is read from the store.
void BuddyService::Announce(std::int32_t to, const Account& about, std::uint8_t isRequest) {
    Session* target = m_core.SessionOf(to);
    if (!target || !target->buddyListSent) return;  // it gets the entry with its next list
    SC_BUDDIES_LIST_INFO info;
    info.isPagingStart = 0;
    info.buddyInfoList.push_back(BuddyInfo(m_core.Settings(), about, isRequest));
    target->Send(info);
    SC_BUDDIES_LIST_DONE done;
    done.sBuddiesCount = static_cast<std::int16_t>(std::min(m_core.Store().BuddyCount(to), 32767));
    done.sMaxBuddiesCount = static_cast<std::int16_t>(std::clamp(m_core.Settings().MaxBuddies, 0, 32767));
    target->Send(done);
}

void BuddyService::OnRegist(Session& s, const CS_BUDDIES_REGIST_REQ& req) {
    SC_BUDDIES_REGIST_RES res;
    res.iTargetUid = req.iTargetUid;
    auto answer = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    auto& store = m_core.Store();
    const auto me = s.Uid();
    const auto target = req.iTargetUid;
    if (target == me) return answer(ServerError::BadRequest);
    const auto other = store.LoadAccount(target);
    if (!other) return answer(ServerError::NotFound);
    if (store.BuddyStatus(me, target) || store.BuddyStatus(target, me))
        return answer(ServerError::AlreadyBuddies);
    if (const ServerError room = RoomForABuddy(store, m_core.Settings().MaxBuddies, me, target);
        room != ServerError::Ok)
        return answer(room);
    // Requests cost the receiver a list entry each: both the receiver's and the sender's waiting
    // requests are capped, so throwaway accounts cannot bury one account under them.
    if (store.RequestsWaitingAt(target) >= m_core.Settings().MaxPendingRequests)
        return answer(ServerError::TargetRequestsFull);
    if (store.RequestsSentBy(me) >= m_core.Settings().MaxSentRequests)
        return answer(ServerError::RequestsFull);
    if (!store.Transaction([&] { return store.SetBuddy(target, me, 1); }))
        return answer(ServerError::StoreFailure);
    answer(ServerError::Ok);
    if (const auto mine = store.LoadAccount(me)) Announce(target, *mine, 1);
}

// Settles a request that `from` made earlier: byAccept 0 declines, 1 accepts, anything higher is
// refused.
void BuddyService::OnAccept(Session& s, const CS_BUDDIES_ACCEPT_REQ& req) {
    SC_BUDDIES_ACCEPT_RES res;
    res.iTargetUid = req.iTargetUid;
    res.byAccept = req.byAccept;
    auto answer = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    auto& store = m_core.Store();
    const auto me = s.Uid();
    const auto from = req.iTargetUid;
    if (req.byAccept > 1) return answer(ServerError::BadRequest);
    // Only status 1 passes, so a missing row and an existing buddy are both answered NotFound.
    if (store.BuddyStatus(me, from) != std::optional<std::uint8_t>(1)) return answer(ServerError::NotFound);
    if (req.byAccept == 0) {
        // One row is enough here, since a request puts nothing on the asker's list. The asker is
        // not told of the refusal.
        if (!store.Transaction([&] { return store.RemoveBuddy(me, from); }))
            return answer(ServerError::StoreFailure);
        return answer(ServerError::Ok);
    }
    // Tested again because either list may have filled up since the request was made.
    if (const ServerError room = RoomForABuddy(store, m_core.Settings().MaxBuddies, me, from);
        room != ServerError::Ok)
        return answer(room);
    // Both rows change in one transaction: if the second write fails the first is rolled back, and
    // no one-sided buddy remains.
    if (!store.Transaction([&] { return store.SetBuddy(me, from, 0) && store.SetBuddy(from, me, 0); }))
        return answer(ServerError::StoreFailure);
    answer(ServerError::Ok);
    if (const auto mine = store.LoadAccount(me)) Announce(from, *mine, 0);
}

// Removes accepted buddies only; a pending request is settled through OnAccept. Both rows go
// together, for the same reason they were written together.
void BuddyService::OnDelete(Session& s, const CS_BUDDIES_DELETE_REQ& req) {
    SC_BUDDIES_DELETE_RES res;
    res.iTargetUid = req.iTargetUid;
    auto answer = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    auto& store = m_core.Store();
    const auto me = s.Uid();
    const auto other = req.iTargetUid;
    if (store.BuddyStatus(me, other) != std::optional<std::uint8_t>(0)) return answer(ServerError::NotFound);
    if (!store.Transaction([&] { return store.RemoveBuddy(me, other) && store.RemoveBuddy(other, me); }))
        return answer(ServerError::StoreFailure);
    answer(ServerError::Ok);
    // The other side drops the buddy as if it had deleted it itself.
    if (Session* peer = m_core.SessionOf(other)) {
        SC_BUDDIES_DELETE_RES gone;
        gone.iTargetUid = me;
        peer->Send(gone);
    }
}

// The invitee is named either by uid, which must be an accepted buddy, or by a Facebook id, which
// needs no buddy row. After that the asker must be in a room and the invitee must have a session.
void BuddyService::OnInvite(Session& s, const CS_BUDDY_INVITE_REQ& req) {
    SC_BUDDY_INVITE_RES res;
    auto answer = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    auto& store = m_core.Store();
    const auto me = s.Uid();
    std::int32_t target = 0;
    bool ingameBuddy = false;
    if (req.iTargetUid != 0) {
        if (store.BuddyStatus(me, req.iTargetUid) != std::optional<std::uint8_t>(0))
            return answer(ServerError::NotFound);
        target = req.iTargetUid;
        ingameBuddy = true;
    } else if (req.byPlatformType == static_cast<std::uint8_t>(LoginType::FACEBOOK) &&
               !req.szPlatformId.empty() && req.szPlatformId.size() <= 256) {
        // Ids registered for buddies are tried first, then the same id as a sign-in identity. The
        // two hash differently, so each needs its own lookup.
        auto found = store.FindIdentity(m_core.HashIdentity(SocialIdDomain, req.szPlatformId));
        if (!found) found = store.FindIdentity(m_core.HashIdentity(req.byPlatformType, req.szPlatformId));
        if (!found || *found == me) return answer(ServerError::NotFound);
        target = *found;
    } else {
        return answer(ServerError::BadRequest);
    }
    // Without a room service nobody counts as being in a room.
    const auto room = m_core.Rooms() ? m_core.Rooms()->RoomOf(me) : std::nullopt;
    if (!room) return answer(ServerError::NotInRoom);
    Session* invitee = m_core.SessionOf(target);
    if (!invitee) return answer(ServerError::TargetOffline);
    const auto mine = store.LoadAccount(me);
    if (!mine) return answer(ServerError::StoreFailure);
    SC_BUDDY_INVITE_SND snd;
    snd.isIngameBuddy = ingameBuddy ? 1 : 0;
    snd.iInviteUid = me;
    snd.byPlatformType = ingameBuddy ? 0 : req.byPlatformType;
    snd.szPlatformId.clear();  // a platform id is a bearer secret: never handed to another user
    snd.szNickname = mine->nickname;
    snd.szNationCode = mine->nationCode;
    snd.szPicUrl = mine->picUrl;
    snd.byAvatarIcon = mine->avatarIcon;
    snd.sLevel = LevelOf(m_core.Settings(), mine->exp).level;
    snd.iRoomNumber = room->roomNumber;
    snd.iBetIndex = room->betIndex;
    snd.byMaxPlayer = room->maxPlayer;
    snd.byGameMode = room->gameMode;
    invitee->Send(snd);
    m_log->info("account {} invited account {} to room {}", me, target, room->roomNumber);
    answer(ServerError::Ok);
}

}  // namespace server
