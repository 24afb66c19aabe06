// The match screen: panels, the auto button, the turn hint, tokens chosen by tapping, the zoom.
#include "MatchUIFixture.h"

#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "match_ui/CameraController.h"
#include "match_ui/DiceView.h"
#include "match_ui/MarkerView.h"

namespace {

struct PanelCase {
    IngameVariables::GameType type;
    int seats;
    std::vector<bool> shown;  // panels 1..4
};

class PanelsShown : public MatchUIFixture, public testing::WithParamInterface<PanelCase> {};

TEST_P(PanelsShown, OnlyForPlayedSeats) {
    const PanelCase& c = GetParam();
    if (c.type == IngameVariables::GameType::AI)
        StartAI(c.seats);
    else
        StartLocal(c.seats);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Shown(Panel(k)), c.shown[std::size_t(k - 1)]) << "panel " << k;
    EXPECT_FALSE(Shown("OnlinePlayers"));
}

INSTANTIATE_TEST_SUITE_P(Matches, PanelsShown,
                         testing::Values(
                             // Two players face each other: panels 1 and 3.
                             PanelCase{IngameVariables::GameType::Local, 2, {true, false, true, false}},
                             PanelCase{IngameVariables::GameType::AI, 2, {true, false, true, false}},
                             PanelCase{IngameVariables::GameType::Local, 3, {true, true, true, false}},
                             PanelCase{IngameVariables::GameType::AI, 4, {true, true, true, true}}));

using MatchScreen = MatchUIFixture;

TEST_F(MatchScreen, PanelsShowNamesAndTokenPictures) {
    StartLocal(2);
    EXPECT_EQ(Label(Panel(1) + "/Name"), "P1");
    EXPECT_EQ(Label(Panel(3) + "/Name"), "P2");
    auto* marker = runtime->Find(Panel(3) + "/Token/Marker")->GetComponent<rt::Sprite>();
    EXPECT_EQ(marker->SpriteName(), "Marker_0" + std::to_string(Seat(2).colorIndex + 1));
}

TEST_F(MatchScreen, TurnSeatsPanelIsHighlightedAndTheDieStandsBesideIt) {
    StartLocal(4);
    ASSERT_TRUE(IngameManager::Get().TurnPlayer());
    const int area = IngameManager::Get().TurnPlayer()->ownArea;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Shown(Panel(k) + "/TurnAlert"), k == area) << "panel " << k;
    const rt::Vec3 die = IngameManager::Get().diceCom->GetGameObject().WorldPosition();
    const rt::Vec3 slot = runtime->Find(Panel(area) + "/DicePos")->WorldPosition();
    EXPECT_NEAR(die.x, slot.x, 0.01);
    EXPECT_NEAR(die.y, slot.y, 0.01);
}

TEST_F(MatchScreen, AutoButtonOfflineSwitchesEverySeatOfALocalMatch) {
    StartLocal(2);
    EXPECT_FALSE(Shown(Panel(3) + "/AutoPlay"));  // the switch acts from the first panel only
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Cancel");
    for (int k : {0, 2}) EXPECT_TRUE(Seat(k).autoRollRoutine) << "seat " << k;
    rt::Test::StepSeconds(*runtime, 0.6f);
    EXPECT_NE(IngameManager::Get().TurnPlayer()->State(), IngameVariables::PlayerState::Rollable);
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");
    for (int k : {0, 2}) EXPECT_FALSE(Seat(k).autoRollRoutine) << "seat " << k;
}

TEST_F(MatchScreen, AutoButtonOnlineWaitsForTheServer) {
    server.connected = true;
    StartAI(2);
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));  // a request is waiting: nothing more is sent
    EXPECT_EQ(server.sent, std::vector<std::string>{"DICE_AUTO_ROLL 1"});
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");

    SC_GAME_DICE_AUTO_ROLL refused;
    refused.byOnOff = 1;
    refused.byError = 1;
    Screen().HandlePacket(refused);
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");
    EXPECT_TRUE(Shown("MessageBox/Box"));

    SC_GAME_DICE_AUTO_ROLL granted;
    granted.byOnOff = 1;
    granted.iCash = 7;
    Screen().HandlePacket(granted);
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Cancel");
    EXPECT_EQ(Seat(0).cash, 7);
    EXPECT_TRUE(Seat(0).autoRollRoutine);
}

TEST_F(MatchScreen, HintTellsWhoseTurnAndWhatToDo) {
    StartLocal(2);
    const std::string who = Label("IngameUI/Hint");
    EXPECT_NE(who.find("P1"), std::string::npos) << who;
    EXPECT_NE(who.find("roll"), std::string::npos) << who;
}

TEST_F(MatchScreen, MovableTokensAreHighlightedAndChosenByTapping) {
    doubles.random->SetInts({6, 6, 6});
    doubles.random->SetFloats({0.99f});
    StartLocal(2);
    Player& first = *IngameManager::Get().TurnPlayer();
    // One token leaves the yard by itself on the first six; the next six offers a choice.
    DiceCom& die = *IngameManager::Get().diceCom;
    for (int roll = 0; roll < 2 && !first.isMovable(); ++roll) {
        ASSERT_TRUE(Click("Dice"));
        for (int i = 0; i < 240 && (die.RollAniPlaying() || first.HasMovingMarker()); ++i) Step();
    }
    ASSERT_TRUE(first.isMovable());
    MarkerCom* lit = nullptr;
    for (MarkerCom* m : first.markerList) {
        const bool ring = m->GetComponent<MarkerView>()->ShowsHighlight();
        EXPECT_EQ(ring, m->isMovable() || m->isStartable());
        if (ring && m->State() == MarkerCom::MarkerState::Wait) lit = m;
    }
    ASSERT_TRUE(lit);
    // A tap on the ring, outside the token itself, reaches the token.
    rt::GameObject* ring = lit->GetGameObject().Find("Select");
    ASSERT_TRUE(ring);
    const rt::Rect token = lit->GetGameObject().ScreenRect();
    const rt::Rect halo = ring->ScreenRect();
    EXPECT_GT(halo.w, token.w * 1.3f);
    rt::PointerHandler* hit =
        runtime->GetInput().HitTest(token.x + token.w + (halo.w - token.w) * 0.2f, token.y + token.h / 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->GetGameObject(), ring);
    ASSERT_TRUE(rt::Test::Click(*runtime, ring));
    EXPECT_TRUE(lit->isMoving() || lit->State() == MarkerCom::MarkerState::Idle);
}

TEST_F(MatchScreen, CaptureZoomEndsAtTheStartingView) {
    StartLocal(2);
    auto* camera = runtime->FindObjectOfType<CameraController>();
    ASSERT_TRUE(camera);
    Screen().AnimateCam(*Seat(0).markerList.front());
    rt::Test::StepSeconds(*runtime, 0.5f);
    EXPECT_LT(camera->cam->ViewSize(), 0.9f);
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_FALSE(camera->animating);
    EXPECT_FLOAT_EQ(camera->cam->ViewSize(), 1.f);
    EXPECT_FLOAT_EQ(camera->GetGameObject().LocalPosition().x, 0.f);
    EXPECT_FLOAT_EQ(camera->GetGameObject().LocalPosition().y, 0.f);
    EXPECT_FALSE(Shown("GameTotalResultUI"));
    EXPECT_TRUE(IngameManager::Get().TurnPlayer());
}

}  // namespace

namespace {

struct NoticeCase {
    std::string name;
    std::vector<float> floats;  // faces drawn while every token is in the yard
    std::vector<int> ints;      // faces drawn once a token is out
    int rolls;
    std::string want;
};

class TurnNotices : public MatchUIFixture, public testing::WithParamInterface<NoticeCase> {
protected:
    // Rolls the turn seat's die and plays the roll out, choosing the first movable token.
    void RollAndPlay(Player& seat) {
        DiceCom& die = *IngameManager::Get().diceCom;
        ASSERT_TRUE(seat.isRollable());
        ASSERT_TRUE(Click("Dice"));
        const auto settled = [&] {
            const Player* turn = IngameManager::Get().TurnPlayer();
            return !die.RollAniPlaying() && !seat.HasMovingMarker() &&
                   (seat.isMovable() || (turn && turn->isRollable()));
        };
        for (int i = 0; i < 240 && !settled(); ++i) Step();
        if (seat.isMovable())
            for (MarkerCom* m : seat.markerList)
                if (m->isMovable() || m->isStartable()) {
                    IngameManager::Get().MoveMarker(m);
                    break;
                }
        for (int i = 0; i < 240 && !settled(); ++i) Step();
        Step();  // the hint line redraws on the next frame
    }
};

TEST_P(TurnNotices, ShowOnTheHintLineLongEnoughToRead) {
    const NoticeCase& c = GetParam();
    doubles.random->SetFloats(c.floats);
    doubles.random->SetInts(c.ints);
    StartLocal(2);
    Player& first = *IngameManager::Get().TurnPlayer();
    for (int r = 0; r < c.rolls; ++r) RollAndPlay(first);
    EXPECT_EQ(Label("IngameUI/Hint"), "P1: " + c.want);
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_EQ(Label("IngameUI/Hint"), "P1: " + c.want);
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_NE(Label("IngameUI/Hint").find("turn"), std::string::npos) << Label("IngameUI/Hint");
}

INSTANTIATE_TEST_SUITE_P(
    Rolls, TurnNotices,
    testing::Values(NoticeCase{"NoMove", {0.f}, {}, 1, "No token can move."},
                    NoticeCase{"ExtraRoll", {0.99f}, {}, 1, "Roll again!"},
                    NoticeCase{"ThreeSixes", {0.99f}, {6, 6}, 3, "Three sixes! Your turn is over."}),
    [](const auto& info) { return info.param.name; });

TEST_F(MatchScreen, TurnHighlightAndHintGoOutWhenTheMatchEnds) {
    StartAI(2);
    Screen().ShowResultPopup();
    Step();
    EXPECT_EQ(Label("IngameUI/Hint"), "");
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Shown(Panel(k) + "/TurnAlert")) << "panel " << k;
    EXPECT_FALSE(Shown("Board/TurnYard"));
}

}  // namespace
