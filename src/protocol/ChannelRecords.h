#pragma once
// Records shared by channel messages, fields in wire order. "by" fields are 8-bit, "s" 16-bit,
// "i" 32-bit, "sz" text.
#include <cstdint>
#include <string>

#include "protocol/XBinaryRecord.h"

// An account.
struct USER_BASIC_INFO : XBinaryRecord<USER_BASIC_INFO> {
    std::int32_t iUid = 0;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicUrl;          // empty when there is none
    std::uint8_t bAvatarIcon = 0;  // built-in picture number
    std::int16_t iLevel = 0;
    std::int32_t iGameMoney = 0;  // coins
    std::int32_t iCash = 0;       // crystals

    template <class IO>
    void Fields(IO& io) {
        io(iUid, szNickname, szNationCode, szPicUrl, bAvatarIcon, iLevel, iGameMoney, iCash);
    }
    bool operator==(const USER_BASIC_INFO&) const = default;
};

// A player as a room shows it: the account's fields and the win and loss counts.
struct USER_INFO_RECORD : XBinaryRecord<USER_INFO_RECORD> {
    std::int32_t iUid = 0;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicUrl;
    std::uint8_t bAvatarIcon = 0;
    std::int16_t iLevel = 0;
    std::int32_t iGameMoney = 0;
    std::int32_t iCash = 0;
    std::int32_t iWinCount = 0;  // online
    std::int32_t iLoseCount = 0;
    std::int32_t iWinCountAi = 0;  // against the computer
    std::int32_t iLoseCountAi = 0;

    // The account's fields, with all four counts 0.
    void Parse(const USER_BASIC_INFO& info);

    template <class IO>
    void Fields(IO& io) {
        io(iUid, szNickname, szNationCode, szPicUrl, bAvatarIcon, iLevel, iGameMoney, iCash);
        io(iWinCount, iLoseCount, iWinCountAi, iLoseCountAi);
    }
    bool operator==(const USER_INFO_RECORD&) const = default;
};

// One entry of the buddy list.
struct BUDDY_INFO : XBinaryRecord<BUDDY_INFO> {
    std::int32_t iUid = 0;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicUrl;
    std::uint8_t byAvatarIcon = 0;
    std::int16_t sLevel = 0;
    std::uint8_t bIsBuddyReq = 0;  // 0 an accepted buddy, 1 a request addressed to the user
    std::int32_t iConnectServerId = 0;
    std::uint8_t byPlayingGame = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iUid, szNickname, szNationCode, szPicUrl, byAvatarIcon, sLevel, bIsBuddyReq, iConnectServerId,
           byPlayingGame);
    }
    bool operator==(const BUDDY_INFO&) const = default;
};

// A token offered for choice: server token number (zone * 10 + token 1..4) and cell number
// (zone * 100 + cell index, below 100 the yard).
struct MARKER_INFO : XBinaryRecord<MARKER_INFO> {
    std::uint8_t byMarkerIndex = 0;
    std::int16_t sMapPos = 0;
    std::uint8_t enableSelect = 0;  // 1 when it may be chosen

    template <class IO>
    void Fields(IO& io) {
        io(byMarkerIndex, sMapPos, enableSelect);
    }
    bool operator==(const MARKER_INFO&) const = default;
};

// A token captured by a move.
struct CATCH_MARKER_INFO : XBinaryRecord<CATCH_MARKER_INFO> {
    std::uint8_t byMarkerIndex = 0;
    std::uint8_t byteMapPosReturn = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byMarkerIndex, byteMapPosReturn);
    }
    bool operator==(const CATCH_MARKER_INFO&) const = default;
};

// A seat of a running match, for a rejoin.
struct ROOM_PLAYER_INFO : XBinaryRecord<ROOM_PLAYER_INFO> {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byPlayerState = 0;
    std::uint8_t byTimeOverPoint = 0;  // time-out points

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byPlayerState, byTimeOverPoint);
    }
    bool operator==(const ROOM_PLAYER_INFO&) const = default;
};

// Where a token of a running match stands, for a rejoin.
struct ROOM_MARKER_INFO : XBinaryRecord<ROOM_MARKER_INFO> {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byMarkerIndex = 0;
    std::int16_t sMapPos = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byMarkerIndex, sMapPos);
    }
    bool operator==(const ROOM_MARKER_INFO&) const = default;
};

// The board zone of a seat.
struct INGAME_USER_ZONE_INFO : XBinaryRecord<INGAME_USER_ZONE_INFO> {
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t byZoneIndex = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byPlayerOrder, byZoneIndex);
    }
    bool operator==(const INGAME_USER_ZONE_INFO&) const = default;
};

// A player's seat in a matching room.
struct MATCHINGROOM_USER_INFO : XBinaryRecord<MATCHINGROOM_USER_INFO> {
    std::int32_t iUid = 0;
    std::uint8_t byPlayerOrder = 0;
    std::uint8_t bGameReady = 0;

    template <class IO>
    void Fields(IO& io) {
        io(iUid, byPlayerOrder, bGameReady);
    }
    bool operator==(const MATCHINGROOM_USER_INFO&) const = default;
};

// Coins for a finishing place (1 first).
struct RANK_REWARD_INFO : XBinaryRecord<RANK_REWARD_INFO> {
    std::uint8_t byRankOrder = 0;
    std::int32_t iRewardGameMoney = 0;

    template <class IO>
    void Fields(IO& io) {
        io(byRankOrder, iRewardGameMoney);
    }
    bool operator==(const RANK_REWARD_INFO&) const = default;
};
