/*
 * Assembles the whole match screen in one pass and wires it into IngameUIHandler, whose fields
 * become the shared directory of panels, popups, camera and die. The popup layer comes first
 * because the popups are created in it, then the board with its camera, then the panels, the die
 * and the popups. Separate panels with rising depths keep the order on screen: board, screen, die,
 * match popups. PanelLayouts works out where each seat's panel goes, and the local and the online
 * panel of a seat share that layout.
 */
#include "match_ui/MatchScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardTopology.h"
#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "engine/MatchScenes.h"
#include "engine/Scene_Stage.h"
#include "match_ui/BoardView.h"
#include "match_ui/CameraController.h"
#include "match_ui/ChanceUI.h"
#include "match_ui/DiceView.h"
#include "match_ui/EmotionUI.h"
#include "match_ui/GameResultUI.h"
#include "match_ui/GameTotalResultUI.h"
#include "match_ui/IngameProfileUI.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/KeyboardPlay.h"
#include "match_ui/LocalPlayerUI.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/OnlinePlayerUI.h"
#include "match_ui/QuickChatUI.h"
#include "match_ui/SaveGamePopup.h"
#include "match_ui/TopPanelUI.h"
#include "match_ui/UIPopup_ExitGameAD.h"
#include "match_ui/UIPopup_LevelUp.h"
#include "runtime/Camera.h"
#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

using L = MatchScreenLayout;

// One panel per area, beside its yard: yards in the upper half get a panel above the board,
// the others below it; each row from left to right in the order of the yards.
std::vector<PanelLayout> PanelLayouts(int areaCount) {
    // The count is read back from the topology here and in BuildMatchScreen, so the size of the
    // result follows the board actually laid out and not the raw argument.
    const BoardTopology topology(areaCount);
    std::vector<PanelLayout> layouts(static_cast<std::size_t>(topology.AreaCount()));
    std::vector<int> top, bottom;
    for (int a = 1; a <= topology.AreaCount(); ++a) {
        const float x = topology.YardCentreX(a), y = topology.YardCentreY(a);
        // Negative y is the upper half. A yard within 1 of the middle line belongs to neither
        // half, so its side decides: left of centre goes to the top row, the rest to the bottom
        // row.
        const bool upper = y < -1.f || (std::fabs(y) <= 1.f && x < 0);
        (upper ? top : bottom).push_back(a);
    }
    const auto byX = [&](int a, int b) { return topology.YardCentreX(a) < topology.YardCentreX(b); };
    // Has to agree with fixedDie in BuildMatchScreen, which tests for more than 4 areas: a die has
    // either slots in the panels or a fixed corner.
    const bool dieSlots = topology.AreaCount() <= 4;
    for (auto* row : {&top, &bottom}) {
        std::sort(row->begin(), row->end(), byX);
        const int n = int(row->size());
        // The step exceeds the width, so neighbours keep a gap: 364 - 336 = 28 for two panels in a
        // row, 238 - 228 = 10 for three or more.
        const float width = n <= 2 ? 336.f : 228.f;
        const float step = n <= 1 ? 0.f : (n == 2 ? 364.f : 238.f);
        for (int i = 0; i < n; ++i) {
            // Areas count from 1 and the vector from 0. Sorting the row changes only where a panel
            // stands; the result stays in area order, which the caller relies on when it numbers
            // the players.
            PanelLayout& layout = layouts[std::size_t((*row)[std::size_t(i)] - 1)];
            layout.width = width;
            layout.height = 150;
            // Centres the row on x = 0. Two panels stand at -182 and 182, three at -238, 0 and
            // 238.
            layout.x = n == 1 ? 0.f : -step * float(n - 1) / 2 + step * float(i);
            layout.y = row == &top ? L::TopRowY : L::BottomRowY;
            layout.hasDieSlot = dieSlots;
            // Panels right of the centre have the die on their left, which turns it towards the
            // middle of the screen. A panel exactly at 0 counts as a left one.
            layout.dieOnLeft = layout.x > 0;
        }
    }
    return layouts;
}

// A match popup, registered so that the back key closes it before anything beneath.
template <class T>
T* PopupView(PopupLayer& layer, rt::GameObject* parent, const std::string& name) {
    // The view is built before it is registered, so the handler receives a popup whose children
    // already exist.
    rt::GameObject* node = ui::Node(parent, name, 0, 0, 0, 0);
    T* view = node->AddComponent<T>();
    view->Build();
    layer.popups->AddPopup(view);
    return view;
}

}  // namespace

// Runs once per scene built. The nodes "Board" and "Dice" and the Scene_Stage component are
// optional: the part that needs a missing one is skipped and the rest of the screen is still made.
void BuildMatchScreen(rt::Runtime& runtime, rt::GameObject& sceneRoot, int areaCount) {
    // The match scene's own popup layer replaces the bare one the scene comes with.
    if (rt::GameObject* bare = sceneRoot.Find("UIRoot_Popup")) {
        // The tag goes before the object does, so a search by tag from here on cannot return the
        // old popup root, even if its removal is completed later.
        bare->SetTag("Untagged");
        runtime.Destroy(bare);
    }
    PopupLayer layer = PopupLayer::Create(runtime);
    UIPopup_ExitGameAD::Create(layer);

    // The board on its own layer, so the capture zoom moves only the board.
    rt::GameObject* boardLayer = runtime.CreateObject("BoardLayer");
    boardLayer->SetLayer(L::BoardLayer);
    boardLayer->AddComponent<rt::Panel>(L::BoardPanelDepth);
    boardLayer->SetLocalPosition(0, L::BoardY);
    boardLayer->SetLocalScale(L::BoardScale);
    if (rt::GameObject* board = sceneRoot.Find("Board")) {
        board->SetParent(boardLayer);
        board->AddComponent<BoardView>();
    }
    // This camera is given the board's layer number, the same one set on boardLayer above; the two
    // must match for the zoom to act on the board.
    rt::GameObject* cameraNode = runtime.CreateObject("BoardCamera");
    cameraNode->AddComponent<rt::Camera>(L::BoardLayer);
    auto* camera = cameraNode->AddComponent<CameraController>();

    rt::GameObject* screen = runtime.CreateObject("IngameUI");
    screen->AddComponent<rt::Panel>(L::ScreenPanelDepth);
    auto* handler = screen->AddComponent<IngameUIHandler>();
    handler->camera = camera;

    rt::GameObject* top = ui::Node(screen, "TopPanel", 0, L::TopBarY, 0, 0);
    handler->topPanelUI = top->AddComponent<TopPanelUI>();
    handler->topPanelUI->Build();

    rt::GameObject* popups = ui::Node(layer.root, "MatchPopups");
    popups->AddComponent<rt::Panel>(L::MatchPopupDepth);

    handler->localUIParent = ui::Node(screen, "LocalPlayers");
    handler->onlineUIParent = ui::Node(screen, "OnlinePlayers");
    const std::vector<PanelLayout> layouts = PanelLayouts(areaCount);
    // Both kinds of panel are made for each area, because the kind of match is not known here. The
    // online set is hidden after the loop.
    for (std::size_t k = 0; k < layouts.size(); ++k) {
        const std::string name = "Player_" + std::to_string(k + 1);
        auto* local = ui::Node(handler->localUIParent, name)->AddComponent<LocalPlayerUI>();
        local->Build(layouts[k]);
        handler->localUiList.push_back(local);
        auto* online = ui::Node(handler->onlineUIParent, name)->AddComponent<OnlinePlayerUI>();
        online->Build(layouts[k]);
        // The chance popup is made after the panel's own Build, so Build must not use it.
        online->chancePopup = PopupView<ChanceUI>(layer, popups, "Chance_" + std::to_string(k + 1));
        handler->onlineUiList.push_back(online);
    }
    handler->onlineUIParent->SetActive(false);

    // Five and six seats have no die slot in their panels: the die stands, a little smaller, in a
    // free corner of the board, and the hint keeps the whole bottom strip.
    const bool fixedDie = BoardTopology(areaCount).AreaCount() > 4;
    handler->fixedDicePosition =
        rt::Vec3{fixedDie ? L::FixedDieX : 0.f, fixedDie ? L::FixedDieY : L::BottomStripY, 0};
    handler->hintPlate = ui::Box(screen, "HintPlate", "Panel", 0, L::BottomStripY, 680, 64,
                                 rt::Color{0x1B / 255.f, 0x2A / 255.f, 0x49 / 255.f, 0.88f});
    handler->hintPlate->GetGameObject().SetActive(false);
    handler->hintLabel =
        ui::Text(screen, "Hint", "", 0, L::BottomStripY, 680, 70, ui::text::Body, ui::color::White);

    // Depth 20 puts the die in front of the screen's panels at 10 and behind the match popups at
    // 150.
    if (rt::GameObject* dice = sceneRoot.Find("Dice")) {
        dice->AddComponent<rt::Panel>(L::DicePanelDepth);
        dice->SetLocalPosition(handler->fixedDicePosition);
        dice->AddComponent<DiceView>()->restScale = fixedDie ? L::FixedDieScale : 1.f;
        handler->diceUI = dice->GetComponent<DiceCom>();
    }
    screen->AddComponent<KeyboardPlay>();

    // The parent of the match popups doubles as the handler's result popup object.
    handler->resultPopup = popups;
    handler->savePopup = PopupView<SaveGamePopup>(layer, popups, "SaveGamePopup");
    handler->profilePopup = PopupView<IngameProfileUI>(layer, popups, "IngameProfileUI");
    handler->personalResultPopup = PopupView<GameResultUI>(layer, popups, "GameResultUI");
    handler->totalResultPopup = PopupView<GameTotalResultUI>(layer, popups, "GameTotalResultUI");
    handler->levelUpPopup = PopupView<UIPopup_LevelUp>(layer, popups, "UIPopup_LevelUp");
    handler->quickChatPopup = PopupView<QuickChatUI>(layer, popups, "QuickChatUI");
    {
        // Done by hand instead of through PopupView, because Build here needs the node the flights
        // are drawn in.
        rt::GameObject* node = ui::Node(popups, "EmotionUI", 0, 0, 0, 0);
        auto* emotions = node->AddComponent<EmotionUI>();
        // The flights go above the panels and below the popups.
        rt::GameObject* flights = ui::Node(screen, "Emoticons");
        emotions->Build(flights);
        layer.popups->AddPopup(emotions);
        handler->emotionPopup = emotions;
    }

    // The stage keeps a bare pointer to the handler inside this callback, so it may be called only
    // while the "IngameUI" object lives.
    if (auto* stage = sceneRoot.GetComponent<Scene_Stage>())
        stage->leaveToLobby = [handler] { handler->ExcuteGoToLobby(); };
}

void RegisterMatchUIScenes(rt::Runtime& runtime) {
    // Passes the builder on as a callback; nothing is built at this point.
    RegisterMatchScenes(runtime, BuildMatchScreen);
}
