#pragma once
// The match scenes for four, five and six seats: each holds the board, the die and the scene
// object that starts the match. The match screen adds its own objects through the builder given.
#include <functional>

namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

// Builds the screen around the board: the scene's root object and its number of areas.
using MatchScreenBuilder = std::function<void(rt::Runtime&, rt::GameObject& sceneRoot, int areaCount)>;

// Registers "Scene_Stage_4player", "Scene_Stage_5player" and "Scene_Stage_6player".
void RegisterMatchScenes(rt::Runtime& runtime, MatchScreenBuilder buildScreen = {});
