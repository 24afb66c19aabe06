#pragma once
// The room state shared by the set-up popups and online matching: the seat count and colour the
// user chose last, the mode and prizes of the room, and the record of the signed-in user that a
// match against the computer seats.
#include <cstdint>

#include "protocol/ChannelRecords.h"
#include "shell/EnumUtil.h"
#include "shell/Singleton.h"

enum class PLAYER_COLOR : int { BLUE = 0, RED = 1, GREEN = 2, YELLOW = 3, __MAX__ = 4 };
DORVANI_ENUM_NAMES(PLAYER_COLOR, BLUE, RED, GREEN, YELLOW, __MAX__)

enum class MULTI_GAMEMODE : int { CLASSIC = 0, POPULAR = 1, __MAX__ = 2 };
DORVANI_ENUM_NAMES(MULTI_GAMEMODE, CLASSIC, POPULAR, __MAX__)

class RoomManager : public Singleton<RoomManager> {
public:
    std::uint8_t m_maxPlayer = 4;
    PLAYER_COLOR m_playerColor = PLAYER_COLOR::BLUE;
    MULTI_GAMEMODE m_gameMode = MULTI_GAMEMODE::CLASSIC;
    // Coins for ranks 1 and 2 of the current room (0: none).
    int m_firstReward = 0;
    int m_secondReward = 0;
    // The signed-in user as a seat record; the user model keeps it up to date once it exists.
    USER_INFO_RECORD m_myInfo;
};
