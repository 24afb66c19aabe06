#pragma once
// Shared static helpers: the fast number conversions of the game tables and the colour cell.
// The scene-object helpers and platform flags of this class live beside it (UtilObjects.cpp).
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <string>

#include "runtime/IRenderer.h"
#include "shell/BuildPlatform.h"

namespace rt {
class GameObject;
}

struct Util {
    // 0 for an empty text; otherwise every character but '-' counts as a digit
    // (value * 10 + code - '0', with a character's UTF-16 units as its codes), any '-' makes the
    // result negative, and overflow wraps.
    static std::int32_t FastParseInt(std::string_view text);

    // 0 for an empty text. Spaces are dropped; an optional leading '-', then digits with at most
    // one '.'; anything else gives NaN.
    static float FastParseFloat(std::string_view text);

    // "#" + cell + "FF" read as an HTML colour (#RGB, #RGBA, #RRGGBB, #RRGGBBAA); opaque white
    // for an empty cell or one that does not read.
    static rt::Color GetColor(std::string_view cell);

    // An HTML colour "#..." in one of the four hexadecimal forms; false leaves `out` alone.
    static bool TryParseHtmlColor(std::string_view text, rt::Color& out);

    // --- scene objects (UtilObjects.cpp) -------------------------------------------------------
    // Sets the object's own active flag when it exists and differs; every show and hide goes here.
    static void SetActiveObject(rt::GameObject* object, bool active);
    // Makes object a child of parent with a zero position, no rotation, unit scale and the
    // parent's layer (list entries: buddies, pictures, countries).
    static void PrefabAddChild(rt::GameObject* object, rt::GameObject* parent);

    // --- the build's platform flags --------------------------------------------------------------
    // One value of the current runtime, set when the application starts (Desktop unless
    // --platform says otherwise); Desktop without a runtime. Setting it needs a runtime.
    static void SetBuildPlatform(BuildPlatform platform);
    static BuildPlatform GetBuildPlatform();
    static bool IsEditor() { return false; }
    static bool IsMobileMode() { return GetBuildPlatform() != BuildPlatform::Desktop; }
    static bool IsAndroid() { return GetBuildPlatform() == BuildPlatform::Android; }
    static bool IsIOS() { return GetBuildPlatform() == BuildPlatform::IOS; }
    static bool IsWindowsMode() { return GetBuildPlatform() == BuildPlatform::Desktop; }
    static bool IsSteamMode() { return false; }
    static bool IsGameRoom() { return false; }

    // The device's unique identifier (the guest id); empty without a runtime or device.
    static std::string GetUUID();
};
