#pragma once
// Engine tags of the long-lived objects and of each scene's scene and popup-layer objects.
#include <string_view>

struct SW_TAG {
    static constexpr std::string_view LOGIN_PROCESS = "LoginProcess";
    static constexpr std::string_view MANAGER = "Manager";
    static constexpr std::string_view SOUND = "Sound";
    static constexpr std::string_view SCENE = "Scene";
    static constexpr std::string_view UIROOT_POPUP = "uiroot_popup";
    static constexpr std::string_view MANAGER_NETWORK = "manager_network";
    static constexpr std::string_view GAME_INFO = "game_info";
    static constexpr std::string_view TABLES = "tables";
};
