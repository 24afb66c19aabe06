#pragma once
// The music tracks and effects the sound player knows, by the numbers the scenes use.
#include "shell/EnumUtil.h"

enum class BGM_TYPE {
    LOBBY = 0,   // while the lobby scene is current
    INGAME = 1,  // while a match scene is current
    __MAX__ = 2,
};
DORVANI_ENUM_NAMES(BGM_TYPE, LOBBY, INGAME, __MAX__)

enum class EFFECTSOUND_TYPE {
    UI_CLICK = 0,
    CATCH_PLAYER = 1,
    DICE = 2,
    CONGRATULATION = 3,
    MOVE_PLAYER_01 = 4,
    MOVE_PLAYER_02 = 5,
    MOVE_PLAYER_03 = 6,
    MOVE_PLAYER_04 = 7,
    MOVE_PLAYER_05 = 8,
    MOVE_PLAYER_06 = 9,
    MOVE_OTHERPLAYER_01 = 10,
    MOVE_OTHERPLAYER_02 = 11,
    MOVE_OTHERPLAYER_03 = 12,
    MOVE_OTHERPLAYER_04 = 13,
    MOVE_OTHERPLAYER_05 = 14,
    MOVE_OTHERPLAYER_06 = 15,
    ROULLET = 16,
    MOVE_PLAYER_GOALIN = 17,
    __MAX__ = 18,
};
DORVANI_ENUM_NAMES(EFFECTSOUND_TYPE, UI_CLICK, CATCH_PLAYER, DICE, CONGRATULATION, MOVE_PLAYER_01,
                   MOVE_PLAYER_02, MOVE_PLAYER_03, MOVE_PLAYER_04, MOVE_PLAYER_05, MOVE_PLAYER_06,
                   MOVE_OTHERPLAYER_01, MOVE_OTHERPLAYER_02, MOVE_OTHERPLAYER_03, MOVE_OTHERPLAYER_04,
                   MOVE_OTHERPLAYER_05, MOVE_OTHERPLAYER_06, ROULLET, MOVE_PLAYER_GOALIN, __MAX__)
