/*
 * Builds the bar across the top of the match and switches its middle between the prize group and a
 * title. Build comes first, since SetData and SetLocalTitle write to the labels it creates;
 * whichever of the two ran last decides what is seen. The tab button flips showPanel and plays one
 * clip forwards or backwards to move the bar, while the exit button hands over to IngameUIHandler.
 */
#include "match_ui/TopPanelUI.h"

#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "runtime/Runtime.h"
#include "shell/Util.h"

void TopPanelUI::Build() {
    rt::GameObject& root = GetGameObject();
    const float w = rt::Runtime::DesignWidth;
    rt::GameObject* bar = ui::Node(&root, "Bar", 0, 0, w, BarHeight);
    ui::Box(bar, "BG", "Rect", 0, 0, w, BarHeight, ui::color::Navy);
    ui::Box(bar, "Line", "Rect", 0, BarHeight / 2 - 2, w, 4, ui::color::Gold);
    // A node of no size groups the prize pictures and labels, so switching this one object hides
    // them all when a title takes their place.
    prizeObj = ui::Node(bar, "Prize", 0, 0, 0, 0);
    ui::Box(prizeObj, "Trophy", "Trophy", -300, 0, 52, 52);
    ui::Text(prizeObj, "FirstTitle", "1st", -240, -14, 60, 30, ui::text::Small, ui::color::Gold);
    ui::Box(prizeObj, "FirstCoin", "Coin", -190, 14, 28, 28);
    firstWinnerPoint = ui::Text(prizeObj, "FirstWinnerPoint", "0", -100, 14, 150, 34, ui::text::Body,
                                ui::color::White, rt::TextAlign::Left);
    ui::Text(prizeObj, "SecondTitle", "2nd", -10, -14, 60, 30, ui::text::Small, ui::color::Gold);
    ui::Box(prizeObj, "SecondCoin", "Coin", 40, 14, 28, 28);
    secondWinnerPoint = ui::Text(prizeObj, "SecondWinnerPoint", "0", 130, 14, 150, 34, ui::text::Body,
                                 ui::color::White, rt::TextAlign::Left);
    titleLabel = ui::Text(bar, "Title", "", -40, 0, 440, 60, ui::text::Title, ui::color::White);
    titleLabel->GetGameObject().SetActive(false);
    ui::MakeButton(
        bar, "BtnExit", "", 300, 0, 76, 64, [this] { OnClick_ExitGame(); }, ui::ButtonStyle::Danger);
    // Finds the button by the name it was given just above; the two strings must stay the same.
    ui::Box(bar->Find("BtnExit"), "Icon", "Back", 0, 0, 36, 36, ui::color::White);
    // The tab under the bar slides it away to give the board the whole screen, and back.
    rt::Button* tab = ui::MakeButton(
        &root, "BtnPanel", "", 220, BarHeight / 2 + 18, 70, 36, [this] { OnClick_PanelBtn(); },
        ui::ButtonStyle::Plain);
    rt::GameObject* tabIcon =
        &ui::Box(&tab->GetGameObject(), "Icon", "Triangle", 0, 0, 22, 16, ui::color::White)->GetGameObject();
    rt::GameObject* exitBtn = bar->Find("BtnExit");

    ani = root.AddComponent<rt::Animation>();
    // The resting height is read once, here, so the root must already be in its place when Build
    // runs.
    const float shown = root.LocalPosition().y;
    // The exit button stays where it was, so a match can always be left; the tab's arrow turns
    // to point the way the bar will go.
    ani->AddClip(rt::AnimationClip{std::string(AniClipName), 0.3f,
                                   [shown, tabIcon, exitBtn](rt::GameObject& o, float t) {
                                       // Fast at first, then slowing: at t = 0.5, e is 0.75, so
                                       // the root sits 72 of the 96 units higher, the exit button
                                       // 72 lower inside the bar, and the arrow is turned by 135
                                       // degrees.
                                       const float e = 1 - (1 - t) * (1 - t);
                                       o.SetLocalPosition(o.LocalPosition().x, shown - e * BarHeight);
                                       exitBtn->SetLocalPosition(exitBtn->LocalPosition().x, e * BarHeight);
                                       tabIcon->SetLocalRotation(180.f * e);
                                   }});
}

void TopPanelUI::SetData() {
    RoomManager& room = RoomManager::Get();
    Util::SetActiveObject(prizeObj, true);
    Util::SetActiveObject(&titleLabel->GetGameObject(), false);
    firstWinnerPoint->SetText(ui::Money(room.m_firstReward));
    secondWinnerPoint->SetText(room.m_secondReward > 0 ? ui::Money(room.m_secondReward) : "0");
}

void TopPanelUI::SetLocalTitle(const std::string& title) {
    Util::SetActiveObject(prizeObj, false);
    Util::SetActiveObject(&titleLabel->GetGameObject(), true);
    titleLabel->SetText(title);
}

// One clip serves both ways: forwards from 0 to slide the bar away, backwards from 1 to bring it
// back.
void TopPanelUI::PlayAnimation(bool goUp) {
    if (!ani) return;
    if (goUp)
        ani->PlayFrom(AniClipName, 0, 1);
    else
        ani->PlayFrom(AniClipName, 1, -1);
}

void TopPanelUI::OnClick_PanelBtn() {
    // The state before the click gives the direction: a bar that was shown has to go up.
    const bool wasShown = showPanel;
    showPanel = !showPanel;
    PlayAnimation(wasShown);
}

void TopPanelUI::OnClick_ExitGame() {
    if (IngameUIHandler* screen = IngameUIHandler::Get()) screen->GoToLobby();
}
