#pragma once
// The engine scenes; a scene loads by its enumerator's name.
#include "shell/EnumUtil.h"

enum class SCENE_TYPE : int {
    Scene_Init = 0,
    Scene_Login = 1,
    Scene_Lobby = 2,
    Scene_Matching = 3,
    Scene_Stage_4player = 4,
    Scene_Stage_5player = 5,
    Scene_Stage_6player = 6,
    __MAX__ = 7,
};
DORVANI_ENUM_NAMES(SCENE_TYPE, Scene_Init, Scene_Login, Scene_Lobby, Scene_Matching, Scene_Stage_4player,
                   Scene_Stage_5player, Scene_Stage_6player, __MAX__)
