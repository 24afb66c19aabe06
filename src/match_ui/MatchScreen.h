#pragma once
// Builds the match screen into a match scene and registers the three match scenes with it.
//
//     RegisterMatchUIScenes(runtime);                 // "Scene_Stage_4player" ... with the screen
//     SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Stage_4player);
namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

struct MatchScreenLayout {
    static constexpr float BoardY = 20;
    static constexpr float BoardScale = 0.94f;
    static constexpr float TopBarY = -592;
    static constexpr float TopRowY = -431;
    static constexpr float BottomRowY = 453;
    static constexpr float BottomStripY = 586;
    // Five and six seats: the die in the board's bottom-left corner, where neither board has a
    // cell or a yard and its glow keeps clear of the panels below the board.
    static constexpr float FixedDieX = -289;
    static constexpr float FixedDieY = 303;
    static constexpr float FixedDieScale = 0.8f;
    static constexpr int BoardLayer = 1;
    static constexpr int BoardPanelDepth = 0;
    static constexpr int ScreenPanelDepth = 10;
    static constexpr int DicePanelDepth = 20;
    static constexpr int MatchPopupDepth = 150;
};

void BuildMatchScreen(rt::Runtime& runtime, rt::GameObject& sceneRoot, int areaCount);
void RegisterMatchUIScenes(rt::Runtime& runtime);
