/*
 * Registers one scene per board size, each building the same object tree with its own area count.
 */
#include "engine/MatchScenes.h"

#include <string>

#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "engine/Scene_Stage.h"
#include "runtime/Runtime.h"

namespace {

// The root comes first because the others are its children; the screen is built last, when board
// and dice already exist.
void BuildMatchScene(rt::Runtime& runtime, int areaCount, const MatchScreenBuilder& buildScreen) {
    rt::GameObject* root = runtime.CreateObject("Scene_Stage");
    root->SetTag("Scene");
    root->AddComponent<Scene_Stage>(areaCount);
    rt::GameObject* board = runtime.CreateObject("Board", root);
    board->AddComponent<BoardManager>(areaCount);
    rt::GameObject* dice = runtime.CreateObject("Dice", root);
    dice->AddComponent<DiceCom>();
    rt::GameObject* popups = runtime.CreateObject("UIRoot_Popup", root);
    popups->SetTag("uiroot_popup");
    if (buildScreen) buildScreen(runtime, *root, areaCount);
}

}  // namespace

void RegisterMatchScenes(rt::Runtime& runtime, MatchScreenBuilder buildScreen) {
    for (int areas = 4; areas <= 6; ++areas) {
        // The names run from Scene_Stage_4player to Scene_Stage_6player. Captures are copies,
        // since the builder runs after this function has returned.
        runtime.RegisterScene(
            "Scene_Stage_" + std::to_string(areas) + "player",
            [areas, buildScreen](rt::Runtime& rt) { BuildMatchScene(rt, areas, buildScreen); });
    }
}
