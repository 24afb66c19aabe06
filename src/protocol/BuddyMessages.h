/*
 * Describes the buddy messages as plain records, client requests with a C2S id and server messages
 * with an S2C id. Each record passes itself to XBinaryRecord and lists its members once in Fields,
 * in wire order, for whichever IO object visits it. Changing the order, width or number of the
 * fields therefore changes the format, and both ends must change together. Equality compares the
 * members, not the id.
 */
#pragma once
// Buddies, buddy requests and invitations.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/C2S.h"
#include "protocol/ChannelRecords.h"
#include "protocol/S2C.h"
#include "protocol/XBinaryRecord.h"

struct CS_BUDDIES_LIST_REQ : XBinaryRecord<CS_BUDDIES_LIST_REQ> {
    // Ties the type to its entry in DORVANI_C2S_IDS. A new request needs an entry there and a
    // place in the C2SMessage variant as well.
    static constexpr C2S Id = C2S::CS_BUDDIES_LIST_REQ;

    // There is no body: the id alone is the message, so nothing is passed to io.
    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_BUDDIES_LIST_REQ&) const = default;
};

// Has the same body as CS_BUDDIES_DELETE_REQ, so only the id tells adding from removing.
struct CS_BUDDIES_REGIST_REQ : XBinaryRecord<CS_BUDDIES_REGIST_REQ> {
    static constexpr C2S Id = C2S::CS_BUDDIES_REGIST_REQ;

    std::int32_t iTargetUid = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iTargetUid);
    }
    bool operator==(const CS_BUDDIES_REGIST_REQ&) const = default;
};

// Answers a pending request: iTargetUid 7 with byAccept 1 takes user 7 as a buddy, and with 0
// turns the request down.
struct CS_BUDDIES_ACCEPT_REQ : XBinaryRecord<CS_BUDDIES_ACCEPT_REQ> {
    static constexpr C2S Id = C2S::CS_BUDDIES_ACCEPT_REQ;

    std::int32_t iTargetUid = 0;
    std::uint8_t byAccept = 0;  // 1 accept; 0 refuse

    template <class IO>
    void Fields(IO& io) {
        io(iTargetUid, byAccept);
    }
    bool operator==(const CS_BUDDIES_ACCEPT_REQ&) const = default;
};

struct CS_BUDDIES_DELETE_REQ : XBinaryRecord<CS_BUDDIES_DELETE_REQ> {
    static constexpr C2S Id = C2S::CS_BUDDIES_DELETE_REQ;

    std::int32_t iTargetUid = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iTargetUid);
    }
    bool operator==(const CS_BUDDIES_DELETE_REQ&) const = default;
};

// A buddy (its id, type 0, no platform id) or a social-network friend (id 0).
struct CS_BUDDY_INVITE_REQ : XBinaryRecord<CS_BUDDY_INVITE_REQ> {
    static constexpr C2S Id = C2S::CS_BUDDY_INVITE_REQ;

    std::int32_t iTargetUid = 0;
    std::uint8_t byPlatformType = 0;
    std::string szPlatformId;

    template <class IO>
    void Fields(IO& io) {
        // All three fields are visited for both kinds of target. Buddy 7 goes out as 7, 0 and an
        // empty text; a network friend as 0, the platform type and the platform id.
        io(iTargetUid, byPlatformType, szPlatformId);
    }
    bool operator==(const CS_BUDDY_INVITE_REQ&) const = default;
};

// One page of the buddy list; the first page is flagged.
struct SC_BUDDIES_LIST_INFO : XBinaryRecord<SC_BUDDIES_LIST_INFO> {
    static constexpr S2C Id = S2C::SC_BUDDIES_LIST_INFO;

    // Lets a reader start a fresh list on the flagged page and append the pages that follow.
    std::uint8_t isPagingStart = 0;
    // Accepted buddies and incoming requests share this list; bIsBuddyReq in each entry tells them
    // apart.
    std::vector<BUDDY_INFO> buddyInfoList;

    template <class IO>
    void Fields(IO& io) {
        io(isPagingStart, buddyInfoList);
    }
    bool operator==(const SC_BUDDIES_LIST_INFO&) const = default;
};

// Carries counts but no entries; those travel in the SC_BUDDIES_LIST_INFO pages.
struct SC_BUDDIES_LIST_DONE : XBinaryRecord<SC_BUDDIES_LIST_DONE> {
    static constexpr S2C Id = S2C::SC_BUDDIES_LIST_DONE;

    std::int16_t sBuddiesCount = 0;
    std::int16_t sMaxBuddiesCount = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sBuddiesCount, sMaxBuddiesCount);
    }
    bool operator==(const SC_BUDDIES_LIST_DONE&) const = default;
};

// Gives the target beside the result, so a reader can tell which of several requests it concerns.
struct SC_BUDDIES_REGIST_RES : XBinaryRecord<SC_BUDDIES_REGIST_RES> {
    static constexpr S2C Id = S2C::SC_BUDDIES_REGIST_RES;

    std::int32_t iTargetUid = 0;
    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iTargetUid, sErrorCode);
    }
    bool operator==(const SC_BUDDIES_REGIST_RES&) const = default;
};

struct SC_BUDDIES_ACCEPT_RES : XBinaryRecord<SC_BUDDIES_ACCEPT_RES> {
    static constexpr S2C Id = S2C::SC_BUDDIES_ACCEPT_RES;

    std::int32_t iTargetUid = 0;
    std::uint8_t byAccept = 0;
    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        // The result comes last and all three fields are visited whatever its value, so a failure
        // has the same layout as a success.
        io(iTargetUid, byAccept, sErrorCode);
    }
    bool operator==(const SC_BUDDIES_ACCEPT_RES&) const = default;
};

// Laid out exactly like SC_BUDDIES_REGIST_RES; choosing the wrong type would parse without
// complaint.
struct SC_BUDDIES_DELETE_RES : XBinaryRecord<SC_BUDDIES_DELETE_RES> {
    static constexpr S2C Id = S2C::SC_BUDDIES_DELETE_RES;

    std::int32_t iTargetUid = 0;
    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iTargetUid, sErrorCode);
    }
    bool operator==(const SC_BUDDIES_DELETE_RES&) const = default;
};

// Holds the code alone, so a reader who needs to know whom it concerns must remember the
// invitation.
struct SC_BUDDY_INVITE_RES : XBinaryRecord<SC_BUDDY_INVITE_RES> {
    static constexpr S2C Id = S2C::SC_BUDDY_INVITE_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_BUDDY_INVITE_RES&) const = default;
};

// An invitation to a room, with who sends it.
struct SC_BUDDY_INVITE_SND : XBinaryRecord<SC_BUDDY_INVITE_SND> {
    static constexpr S2C Id = S2C::SC_BUDDY_INVITE_SND;

    std::uint8_t isIngameBuddy = 0;
    std::int32_t iInviteUid = 0;
    std::uint8_t byPlatformType = 0;
    std::string szPlatformId;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicUrl;
    std::uint8_t byAvatarIcon = 0;
    std::int16_t sLevel = 0;
    // From here on the fields describe the room; those above describe the sender.
    std::int32_t iRoomNumber = 0;
    std::int32_t iBetIndex = 0;
    std::uint8_t byMaxPlayer = 0;
    std::uint8_t byGameMode = 0;

    template <class IO>
    void Fields(IO& io) {
        // The list follows the declaration order. Neighbouring fields of equal width, such as
        // iRoomNumber and iBetIndex, could be swapped without any parse error, only with wrong
        // values.
        io(isIngameBuddy, iInviteUid, byPlatformType, szPlatformId, szNickname, szNationCode, szPicUrl,
           byAvatarIcon, sLevel, iRoomNumber, iBetIndex, byMaxPlayer, byGameMode);
    }
    bool operator==(const SC_BUDDY_INVITE_SND&) const = default;
};
