/*
 * Declares the wire bodies exchanged about rooms: the CS_ types carry a C2S id and the SC_ types
 * an S2C id. Each type names its fields once in Fields, and XBinaryRecord bases both writing and
 * reading on that call, so the argument order is the wire order and changing it changes the
 * protocol. Numbers travel little-endian without padding, and a vector travels as a 16-bit count
 * followed by its elements. ReadExact accepts a body only when Fields consumes it to the last
 * byte, so both ends must agree on the whole list.
 */
#pragma once
// Matching, friend rooms, the room report, match start, rejoin and chat.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/C2S.h"
#include "protocol/ChannelRecords.h"
#include "protocol/S2C.h"
#include "protocol/XBinaryRecord.h"

// Creates a friend room; the colour is the third field.
struct CS_ROOM_MAKE_REQ : XBinaryRecord<CS_ROOM_MAKE_REQ> {
    static constexpr C2S Id = C2S::CS_ROOM_MAKE_REQ;

    std::int32_t iBetMoney = 0;  // index of the bet-money row
    std::uint8_t byMaxPlayer = 0;
    std::uint8_t byMyColor = 0;

    template <class IO>
    void Fields(IO& io) {
        // Six bytes on the wire: iBetMoney in bytes 0 to 3, byMaxPlayer at 4 and byMyColor at 5.
        io(iBetMoney, byMaxPlayer, byMyColor);
    }
    // The defaulted comparison also calls the base's ==, which returns true, so the three fields
    // alone decide the result.
    bool operator==(const CS_ROOM_MAKE_REQ&) const = default;
};

struct CS_ROOM_JOIN_REQ : XBinaryRecord<CS_ROOM_JOIN_REQ> {
    static constexpr C2S Id = C2S::CS_ROOM_JOIN_REQ;

    std::int32_t iRoomNumber = 0;

    template <class IO>
    void Fields(IO& io) {
        // With fewer than four bytes the reader fails and sets iRoomNumber to 0, so a caller must
        // check the reader before using the number.
        io(iRoomNumber);
    }
    bool operator==(const CS_ROOM_JOIN_REQ&) const = default;
};

// Starts matchmaking; the colour is the fourth field.
struct CS_ROOM_MATCH_REQ : XBinaryRecord<CS_ROOM_MATCH_REQ> {
    static constexpr C2S Id = C2S::CS_ROOM_MATCH_REQ;

    std::int32_t iBetIndex = 0;
    std::uint8_t byMaxPlayer = 0;
    std::uint8_t byGameMode = 0;
    std::uint8_t byMyColor = 0;

    template <class IO>
    void Fields(IO& io) {
        // Seven bytes: byGameMode comes before the colour, which puts byMyColor at byte 6 here but
        // at byte 5 in CS_ROOM_MAKE_REQ.
        io(iBetIndex, byMaxPlayer, byGameMode, byMyColor);
    }
    bool operator==(const CS_ROOM_MATCH_REQ&) const = default;
};

// Leaves the matching room, the friend room or the match.
struct CS_ROOM_EXIT_REQ : XBinaryRecord<CS_ROOM_EXIT_REQ> {
    static constexpr C2S Id = C2S::CS_ROOM_EXIT_REQ;

    // Visits nothing, so the body is empty and the id carries the whole meaning; ReadExact returns
    // false if even one byte follows.
    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_ROOM_EXIT_REQ&) const = default;
};

// The host starts a friend room's match.
struct CS_ROOM_GAME_START_REQ : XBinaryRecord<CS_ROOM_GAME_START_REQ> {
    static constexpr C2S Id = C2S::CS_ROOM_GAME_START_REQ;

    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_ROOM_GAME_START_REQ&) const = default;
};

// Asks for the whole state of the running match (rejoin).
struct CS_ROOM_PLAY_INFO_ALL : XBinaryRecord<CS_ROOM_PLAY_INFO_ALL> {
    // The enumerator ends in _REQ while the type does not; the alias at the end of the header lets
    // code use the enumerator's name for the type as well.
    static constexpr C2S Id = C2S::CS_ROOM_PLAY_INFO_ALL_REQ;

    template <class IO>
    void Fields(IO&) {}
    bool operator==(const CS_ROOM_PLAY_INFO_ALL&) const = default;
};

// A quick-chat phrase (type 0, target 0) or an emoticon aimed at an account (type 1).
struct CS_ROOM_CHAT : XBinaryRecord<CS_ROOM_CHAT> {
    // Here too the id has the _REQ ending and the type gets it through an alias.
    static constexpr C2S Id = C2S::CS_ROOM_CHAT_REQ;

    std::uint8_t byChatType = 0;
    std::int32_t iTargetUid = 0;
    std::int16_t sChatContents = 0;

    template <class IO>
    void Fields(IO& io) {
        // Seven packed bytes: iTargetUid starts at byte 1, unaligned, and sChatContents at byte 5.
        // The target is sent for both chat types, so the length never depends on byChatType.
        io(byChatType, iTargetUid, sChatContents);
    }
    bool operator==(const CS_ROOM_CHAT&) const = default;
};

struct SC_ROOM_MAKE_RES : XBinaryRecord<SC_ROOM_MAKE_RES> {
    static constexpr S2C Id = S2C::SC_ROOM_MAKE_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        // The body is exactly two bytes, read as a signed value, so the bytes FF FF give -1.
        io(sErrorCode);
    }
    bool operator==(const SC_ROOM_MAKE_RES&) const = default;
};

struct SC_ROOM_JOIN_RES : XBinaryRecord<SC_ROOM_JOIN_RES> {
    static constexpr S2C Id = S2C::SC_ROOM_JOIN_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_ROOM_JOIN_RES&) const = default;
};

struct SC_ROOM_MATCH_RES : XBinaryRecord<SC_ROOM_MATCH_RES> {
    static constexpr S2C Id = S2C::SC_ROOM_MATCH_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_ROOM_MATCH_RES&) const = default;
};

struct SC_ROOM_MATCH_EXIT_RES : XBinaryRecord<SC_ROOM_MATCH_EXIT_RES> {
    static constexpr S2C Id = S2C::SC_ROOM_MATCH_EXIT_RES;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_ROOM_MATCH_EXIT_RES&) const = default;
};

struct SC_ROOM_GAME_START_ERR : XBinaryRecord<SC_ROOM_GAME_START_ERR> {
    // Has its own id, 115, apart from SC_ROOM_GAME_START with 121, so the two bodies can differ in
    // layout without a flag to tell them apart.
    static constexpr S2C Id = S2C::SC_ROOM_GAME_START_ERR;

    std::int16_t sErrorCode = 0;

    template <class IO>
    void Fields(IO& io) {
        io(sErrorCode);
    }
    bool operator==(const SC_ROOM_GAME_START_ERR&) const = default;
};

// Who is in the room and what each place wins.
struct SC_ROOM_INFO_SND : XBinaryRecord<SC_ROOM_INFO_SND> {
    static constexpr S2C Id = S2C::SC_ROOM_INFO_SND;

    std::int32_t iRoomNumber = 0;
    std::int32_t iBetIndex = 0;
    std::uint8_t byMaxPlayer = 0;
    std::uint8_t byGameMode = 0;
    std::vector<USER_INFO_RECORD> lstPlayers;
    // Travels with its own count, separate from that of lstPlayers, so the format itself does not
    // force the two lists to the same length.
    std::vector<MATCHINGROOM_USER_INFO> lstPlayerInfos;
    std::int32_t iHostUid = 0;
    std::vector<RANK_REWARD_INFO> lstRewards;

    template <class IO>
    void Fields(IO& io) {
        // The first four fields fill bytes 0 to 9; from there on offsets depend on the lists, so
        // iHostUid can be found only by reading both player lists first. With all three lists
        // empty the body is 10 + 2 + 2 + 4 + 2 = 20 bytes.
        io(iRoomNumber, iBetIndex, byMaxPlayer, byGameMode, lstPlayers, lstPlayerInfos, iHostUid, lstRewards);
    }
    bool operator==(const SC_ROOM_INFO_SND&) const = default;
};

// The match starts: each seat's zone.
struct SC_ROOM_GAME_START : XBinaryRecord<SC_ROOM_GAME_START> {
    static constexpr S2C Id = S2C::SC_ROOM_GAME_START;

    std::int32_t iRoomNumber = 0;
    std::vector<INGAME_USER_ZONE_INFO> zoneInfoList;
    std::uint8_t byGameType = 0;

    template <class IO>
    void Fields(IO& io) {
        // byGameType follows the list, so it is the last byte of the body: byte 6 when the list is
        // empty (4 for the room, 2 for the count).
        io(iRoomNumber, zoneInfoList, byGameType);
    }
    bool operator==(const SC_ROOM_GAME_START&) const = default;
};

// A running match the user can go back to.
struct SC_ROOM_REJOIN_INFO : XBinaryRecord<SC_ROOM_REJOIN_INFO> {
    static constexpr S2C Id = S2C::SC_ROOM_REJOIN_INFO;

    std::int32_t iRoomNumber = 0;
    std::uint8_t byMyColor = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iRoomNumber, byMyColor);
    }
    bool operator==(const SC_ROOM_REJOIN_INFO&) const = default;
};

// The whole state of a running match, for a rejoin.
struct SC_ROOM_PLAY_INFO : XBinaryRecord<SC_ROOM_PLAY_INFO> {
    static constexpr S2C Id = S2C::SC_ROOM_PLAY_INFO;

    std::int32_t iRoomNumber = 0;
    std::vector<ROOM_PLAYER_INFO> lstPlayerInfo;
    std::vector<ROOM_MARKER_INFO> lstMarkerInfo;
    std::uint8_t byCurTurnOrder = 0;
    std::vector<INGAME_USER_ZONE_INFO> zoneInfoList;
    std::uint8_t byGameType = 0;
    // Kept as a byte rather than a bool: the reader turns any non-zero byte into true for a bool,
    // whereas this field keeps the exact value.
    std::uint8_t byAutoRoll = 0;

    template <class IO>
    void Fields(IO& io) {
        // Three lists lie between the fixed fields, so an error in one element's layout shifts
        // everything after it. The shortest body, with empty lists, is 4 + 2 + 2 + 1 + 2 + 1 + 1 =
        // 13 bytes.
        io(iRoomNumber, lstPlayerInfo, lstMarkerInfo, byCurTurnOrder, zoneInfoList, byGameType, byAutoRoll);
    }
    bool operator==(const SC_ROOM_PLAY_INFO&) const = default;
};

// A chat line or emoticon, sent to every seat, the sender included.
struct SC_ROOM_CHAT : XBinaryRecord<SC_ROOM_CHAT> {
    static constexpr S2C Id = S2C::SC_ROOM_CHAT;

    std::int32_t iSenderUid = 0;
    std::uint8_t byChatType = 0;
    std::int32_t iTargetUid = 0;
    std::int16_t sChatContents = 0;

    template <class IO>
    void Fields(IO& io) {
        // The sender's id comes first, followed by the same three fields in the same order as in
        // CS_ROOM_CHAT: 4 + 7 = 11 bytes.
        io(iSenderUid, byChatType, iTargetUid, sChatContents);
    }
    bool operator==(const SC_ROOM_CHAT&) const = default;
};

using CS_ROOM_PLAY_INFO_ALL_REQ = CS_ROOM_PLAY_INFO_ALL;
using CS_ROOM_CHAT_REQ = CS_ROOM_CHAT;
