// The match screen: panels, the auto button, the turn hint, tokens chosen by tapping, the zoom.
#include "MatchUIFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardTopology.h"
#include "engine/BoardManager.h"
#include "engine/CellCom.h"
#include "engine/DiceCom.h"
#include "match_ui/CameraController.h"
#include "match_ui/DiceView.h"
#include "match_ui/MarkerView.h"
#include "shell/LocalizeManager.h"
#include "shell/SystemLanguage.h"

namespace {

// Starts whole matches, drives them by clicks, packets and chosen random draws, and reads the
// outcome from scene nodes, labels and engine state. The first suites check what the screen tells
// the player: panels, auto button, hint, highlights and camera. The later ones measure the layout:
// glow, panels, die and long names must keep their distances on boards of several sizes. Seats are
// indexed from 0 but panels and areas from 1, so Seat(2) belongs to panel 3. Where known faces are
// needed, the draws are set before the match starts.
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
    // Panels count from 1 and the vector from 0, hence k - 1.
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

// Tokens home in the goal stand apart, each fully visible, so they can be counted.
TEST_F(MatchScreen, TokensInTheGoalCanBeCounted) {
    StartLocal(4);
    BoardManager& board = *BoardManager::Instance();
    Player& seat = Seat(0);
    for (int n = 2; n <= 4; ++n) {
        for (int k = 0; k < n; ++k) {
            MarkerCom* token = seat.markerList[std::size_t(k)];
            token->SetOnCell(board.GetCell(seat.ownArea, BoardTopology::GoalIndex, token));
        }
        Step(2);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const rt::Rect ra = seat.markerList[std::size_t(a)]->GetGameObject().ScreenRect();
                const rt::Rect rb = seat.markerList[std::size_t(b)]->GetGameObject().ScreenRect();
                const float dx = std::abs((ra.x + ra.w / 2) - (rb.x + rb.w / 2));
                const float dy = std::abs((ra.y + ra.h / 2) - (rb.y + rb.h / 2));
                // Apart by at least half a token: each one's centre shows.
                EXPECT_GE(std::max(dx, dy), ra.w * 0.5f) << n << " tokens: " << a << " and " << b;
            }
    }
}

// The die on the turn seat's panel glows inside that panel, at every moment of its breath; the
// other panels show no empty die seat.
TEST_F(MatchScreen, TheDiesGlowStaysInsideItsPanelAndIdlePanelsHaveNoEmptySeat) {
    StartLocal(4);
    rt::GameObject* glow = runtime->Find("Dice/Glow");
    ASSERT_TRUE(glow);
    const Player* turn = IngameManager::Get().TurnPlayer();
    ASSERT_TRUE(turn);
    const std::string own = Panel(turn->ownArea);
    const rt::Rect panel = runtime->Find("IngameUI/" + own)->ScreenRect();
    for (int frame = 0; frame < 90; ++frame) {
        Step(1);
        ASSERT_TRUE(glow->ActiveInHierarchy());
        const rt::Rect g = glow->ScreenRect();
        EXPECT_GE(g.y, panel.y - 0.5f) << frame;
        EXPECT_LE(g.y + g.h, panel.y + panel.h + 0.5f) << frame;
    }
    for (int area = 1; area <= 4; ++area) {
        rt::GameObject* slot = runtime->Find("IngameUI/" + Panel(area) + "/DicePos/Slot");
        if (!slot) continue;
        EXPECT_EQ(slot->ActiveInHierarchy(), area == turn->ownArea) << "panel " << area;
    }
}

TEST_F(MatchScreen, PanelsShowNamesAndTokenPictures) {
    StartLocal(2);
    EXPECT_EQ(Label(Panel(1) + "/Name"), "P1");
    EXPECT_EQ(Label(Panel(3) + "/Name"), "P2");
    auto* marker = runtime->Find(Panel(3) + "/Token/Marker")->GetComponent<rt::Sprite>();
    // Picture names count from 1 while colour indexes count from 0, so colour index 2 is drawn as
    // Marker_03.
    EXPECT_EQ(marker->SpriteName(), "Marker_0" + std::to_string(Seat(2).colorIndex + 1));
}

TEST_F(MatchScreen, TurnSeatsPanelIsHighlightedAndTheDieStandsBesideIt) {
    StartLocal(4);
    ASSERT_TRUE(IngameManager::Get().TurnPlayer());
    const int area = IngameManager::Get().TurnPlayer()->ownArea;
    // Checks all four panels, so a highlight left on a second seat fails as well as a missing one.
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
    // Two players hold seats 0 and 2, and the one switch on the first panel has to start the
    // routine for both.
    for (int k : {0, 2}) EXPECT_TRUE(Seat(k).autoRollRoutine) << "seat " << k;
    rt::Test::StepSeconds(*runtime, 0.6f);
    // Nobody has tapped the die, so a turn player who is no longer Rollable shows that the routine
    // rolled by itself.
    EXPECT_NE(IngameManager::Get().TurnPlayer()->State(), IngameVariables::PlayerState::Rollable);
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");
    for (int k : {0, 2}) EXPECT_FALSE(Seat(k).autoRollRoutine) << "seat " << k;
}

TEST_F(MatchScreen, AutoButtonOnlineWaitsForTheServer) {
    // With a connected server the click only sends a request. The label and the routine change
    // when the answer arrives.
    server.connected = true;
    StartAI(2);
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));
    ASSERT_TRUE(Click(Panel(1) + "/AutoPlay/BtnAuto"));  // a request is waiting: nothing more is sent
    EXPECT_EQ(server.sent, std::vector<std::string>{"DICE_AUTO_ROLL 1"});
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");

    SC_GAME_DICE_AUTO_ROLL refused;
    // The refusal also asks for "on", so the test shows that the error decides: the label stays at
    // Auto and a message box opens.
    refused.byOnOff = 1;
    refused.byError = 1;
    Screen().HandlePacket(refused);
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Auto");
    EXPECT_TRUE(Shown("MessageBox/Box"));

    SC_GAME_DICE_AUTO_ROLL granted;
    granted.byOnOff = 1;
    // The answer brings the new cash too, and the seat must take that amount over.
    granted.iCash = 7;
    Screen().HandlePacket(granted);
    EXPECT_EQ(Label(Panel(1) + "/AutoPlay/BtnAuto/Label"), "Cancel");
    EXPECT_EQ(Seat(0).cash, 7);
    EXPECT_TRUE(Seat(0).autoRollRoutine);
}

struct HintCase {
    SystemLanguage language;
    const char* hint;
};
class HintLanguages : public MatchUIFixture, public testing::WithParamInterface<HintCase> {};

// Two sentences, the first with its stop, one space between them, in each language.
TEST_P(HintLanguages, HintTellsWhoseTurnAndWhatToDo) {
    LocalizeManager* texts = LocalizeManager::Get();
    ASSERT_TRUE(texts);
    texts->SetLanguageQuery([] { return GetParam().language; });
    texts->Notify_ChangeLanguage();
    StartLocal(2);
    EXPECT_EQ(Label("IngameUI/Hint"), GetParam().hint);
}

INSTANTIATE_TEST_SUITE_P(Languages, HintLanguages,
                         testing::Values(HintCase{SystemLanguage::English, "P1's turn. Tap the die to roll."},
                                         HintCase{SystemLanguage::Korean,
                                                  "P1님의 차례. 주사위를 눌러 굴리세요."}));

TEST_F(MatchScreen, MovableTokensAreHighlightedAndChosenByTapping) {
    // Sixes are supplied for both kinds of draw: the weight serves while every token is in the
    // yard, the integers once one is out.
    doubles.random->SetInts({6, 6, 6});
    doubles.random->SetFloats({0.99f});
    StartLocal(2);
    Player& first = *IngameManager::Get().TurnPlayer();
    // One token leaves the yard by itself on the first six; the next six offers a choice.
    DiceCom& die = *IngameManager::Get().diceCom;
    // Two rolls should do: the first six brings a token out and the second can move it or start
    // another. The frame limit on the inner wait keeps a roll that never settles from hanging the
    // test.
    for (int roll = 0; roll < 2 && !first.isMovable(); ++roll) {
        ASSERT_TRUE(Click("Dice"));
        for (int i = 0; i < 240 && (die.RollAniPlaying() || first.HasMovingMarker()); ++i) Step();
    }
    ASSERT_TRUE(first.isMovable());
    MarkerCom* lit = nullptr;
    for (MarkerCom* m : first.markerList) {
        const bool ring = m->GetComponent<MarkerView>()->ShowsHighlight();
        // The ring must agree with the rules in both directions: shown on every token that can
        // move or start, and on no other.
        EXPECT_EQ(ring, m->isMovable() || m->isStartable());
        // Keeps the last highlighted token in the Wait state, so the tap below picks one that has
        // yet to start.
        if (ring && m->State() == MarkerCom::MarkerState::Wait) lit = m;
    }
    ASSERT_TRUE(lit);
    // A tap on the ring, outside the token itself, reaches the token.
    rt::GameObject* ring = lit->GetGameObject().Find("Select");
    ASSERT_TRUE(ring);
    // Drawn untinted in its own two tones, which are no seat's colour (SpriteArtTest).
    EXPECT_EQ(ring->GetComponent<rt::Sprite>()->SpriteName(), MarkerView::RingSprite);
    EXPECT_EQ(ring->GetComponent<rt::Sprite>()->GetColor(), (rt::Color{1, 1, 1, 1}));
    const rt::Rect token = lit->GetGameObject().ScreenRect();
    const rt::Rect halo = ring->ScreenRect();
    EXPECT_GT(halo.w, token.w * 1.3f);
    // The tap lands a fifth of the extra width beyond the token's right edge. With a token 50 wide
    // and a centred ring 70 wide, that is 4 past the token, while the ring reaches 10 past it.
    rt::PointerHandler* hit =
        runtime->GetInput().HitTest(token.x + token.w + (halo.w - token.w) * 0.2f, token.y + token.h / 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->GetGameObject(), ring);
    ASSERT_TRUE(rt::Test::Click(*runtime, ring));
    // Either state will do, since the move may still be running or may already have finished
    // within the click.
    EXPECT_TRUE(lit->isMoving() || lit->State() == MarkerCom::MarkerState::Idle);
}

TEST_F(MatchScreen, CaptureZoomEndsAtTheStartingView) {
    StartLocal(2);
    auto* camera = runtime->FindObjectOfType<CameraController>();
    ASSERT_TRUE(camera);
    Screen().AnimateCam(*Seat(0).markerList.front());
    rt::Test::StepSeconds(*runtime, 0.5f);
    // Half a second in, the view must have narrowed. A second later it has to be back at full size
    // and at the origin, or each capture would leave the board a little off.
    EXPECT_LT(camera->cam->ViewSize(), 0.9f);
    rt::Test::StepSeconds(*runtime, 1.f);
    EXPECT_FALSE(camera->animating);
    EXPECT_FLOAT_EQ(camera->cam->ViewSize(), 1.f);
    EXPECT_FLOAT_EQ(camera->GetGameObject().LocalPosition().x, 0.f);
    EXPECT_FLOAT_EQ(camera->GetGameObject().LocalPosition().y, 0.f);
    // The zoom must not end the match: no result is shown and somebody still has the turn.
    EXPECT_FALSE(Shown("GameTotalResultUI"));
    EXPECT_TRUE(IngameManager::Get().TurnPlayer());
}

}  // namespace

namespace {

// One row for each notice. The name becomes part of the test's name, so it has to be unique and
// made of characters that GoogleTest allows there.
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
        // Settled means that the die and this seat's tokens are at rest and the game waits for a
        // player, either for this seat to choose a token or for the turn seat to roll.
        const auto settled = [&] {
            const Player* turn = IngameManager::Get().TurnPlayer();
            return !die.RollAniPlaying() && !seat.HasMovingMarker() &&
                   (seat.isMovable() || (turn && turn->isRollable()));
        };
        for (int i = 0; i < 240 && !settled(); ++i) Step();
        if (seat.isMovable())
            for (MarkerCom* m : seat.markerList)
                if (m->isMovable() || m->isStartable()) {
                    // One roll moves one token, so the loop stops at the first that can go. Going
                    // on would ask for a second move from the same roll.
                    IngameManager::Get().MoveMarker(m);
                    break;
                }
        // Returns at once when the roll left nothing to choose. Otherwise it waits for the chosen
        // token to arrive.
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
    // The same seat rolls each time, which works because a six keeps the turn. For ThreeSixes the
    // first six comes from the weight 0.99 and the next two from the integers.
    for (int r = 0; r < c.rolls; ++r) RollAndPlay(first);
    EXPECT_EQ(Label("IngameUI/Hint"), "P1: " + c.want);
    // The notice must still stand after one second and have given way to the usual turn hint after
    // two.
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

// The result popup ends the turn display, so the hint is empty and neither a panel nor a yard
// stays lit.
TEST_F(MatchScreen, TurnHighlightAndHintGoOutWhenTheMatchEnds) {
    StartAI(2);
    Screen().ShowResultPopup();
    Step();
    EXPECT_EQ(Label("IngameUI/Hint"), "");
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Shown(Panel(k) + "/TurnAlert")) << "panel " << k;
    EXPECT_FALSE(Shown("Board/TurnYard"));
}

class TurnGlow : public MatchUIFixture, public testing::WithParamInterface<int> {};

// Follows the glow for 60 frames and keeps its greatest width, because a single frame could catch
// the pulse at its smallest. The glow is a child of the board, so its scaled width is in the same
// units as the yard radius.
TEST_P(TurnGlow, StaysInsideTheTurnSeatsYard) {
    StartLocal(GetParam());
    rt::GameObject* board = runtime->Find("BoardLayer/Board");
    rt::GameObject* glow = runtime->Find("BoardLayer/Board/TurnYard");
    ASSERT_TRUE(board && glow);
    const BoardTopology& topology = board->GetComponent<BoardManager>()->Topology();
    const int area = IngameManager::Get().TurnPlayer()->ownArea;
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_TRUE(glow->ActiveInHierarchy());
        widest = std::max(widest, glow->Width() * glow->LocalScale().x);
    }
    // Half the width is compared with the radius. The upper bound keeps the glow within the yard,
    // and the lower one stops a glow that is far too small from passing.
    EXPECT_LE(widest / 2, topology.YardRadius(area) + 0.01f);
    EXPECT_GT(widest / 2, topology.YardRadius(area) * 0.9f);  // still round the whole yard
}

INSTANTIATE_TEST_SUITE_P(Seats, TurnGlow, testing::Values(4, 5, 6));

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 are apart.
bool Overlap(const rt::Rect& a, const rt::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Widens the rectangle on all four sides, which turns an overlap test into one for a minimum
// distance. Grown by 9, a 20 by 10 rectangle at (5, 5) becomes 38 by 28 at (-4, -4).
rt::Rect Grown(rt::Rect r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

class PanelPlaces : public MatchUIFixture, public testing::WithParamInterface<int> {
public:
    // Within this fixture Panel gives the scene node itself, not the path string that the tests
    // above add to. The result is null when the board has no such area.
    rt::GameObject* Panel(int area) {
        return runtime->Find("IngameUI/LocalPlayers/Player_" + std::to_string(area) + "/Panel");
    }
};

// Every panel is nearer its own yard than any other panel is, so a player finds their panel
// beside their corner of the board.
TEST_P(PanelPlaces, EachPanelIsBesideItsOwnYard) {
    const int areas = GetParam();
    StartLocal(areas);
    const BoardTopology& topology =
        runtime->Find("BoardLayer/Board")->GetComponent<BoardManager>()->Topology();
    rt::GameObject* board = runtime->Find("BoardLayer/Board");
    // Yard centres are in the board's own units, so they are scaled and shifted to the world
    // before being compared with panels. On a board at x = 10 with scale 2, a centre at 30 lies at
    // 70.
    const auto yard = [&](int area) {
        const rt::Vec3 at = board->WorldPosition();
        const float s = board->WorldScale().x;
        return std::pair{at.x + topology.YardCentreX(area) * s, at.y + topology.YardCentreY(area) * s};
    };
    for (int area = 1; area <= areas; ++area) {
        ASSERT_TRUE(Panel(area));
        const auto [yx, yy] = yard(area);
        const rt::Vec3 own = Panel(area)->WorldPosition();
        const float ownDistance = std::hypot(own.x - yx, own.y - yy);
        for (int other = 1; other <= areas; ++other) {
            if (other == area) continue;
            const rt::Vec3 p = Panel(other)->WorldPosition();
            EXPECT_LT(ownDistance, std::hypot(p.x - yx, p.y - yy))
                << areas << " areas: panel " << other << " is nearer yard " << area;
        }
        // Same side of the board, and on the yard's side left to right.
        EXPECT_EQ(own.y < board->WorldPosition().y, yy < board->WorldPosition().y) << "area " << area;
        // A yard within 60 of the middle has no clear left or right side, so only the others are
        // held to it.
        if (std::fabs(yx - board->WorldPosition().x) > 60) {
            EXPECT_EQ(own.x < 0, yx < board->WorldPosition().x) << "area " << area;
        }
    }
}

// On five and six seats the die stands at one place for every turn, in a corner of the board.
class FixedDie : public PanelPlaces {
public:
    // A circle in screen units. The text names the cell or yard in a failure message.
    struct Disc {
        float x, y, r;
        std::string what;
    };
    // Every cell of the track and the home columns, and every yard, in screen units.
    std::vector<Disc> BoardDiscs() {
        std::vector<Disc> out;
        const BoardManager& board = *runtime->Find("BoardLayer/Board")->GetComponent<BoardManager>();
        const BoardTopology& topology = board.Topology();
        const rt::Rect picture = runtime->Find("BoardLayer/Board/BoardPicture")->ScreenRect();
        // The scale comes from the drawn picture, so yard positions follow the size at which the
        // board is shown.
        const float scale = picture.w / BoardTopology::BoardSize;
        const float cx = picture.x + picture.w / 2, cy = picture.y + picture.h / 2;
        for (const BoardCell& cell : topology.Cells()) {
            if (cell.index == 0) continue;  // yard cells lie inside their yard
            const rt::Rect r = board.CellById(cell.id)->GetGameObject().ScreenRect();
            // A cell counts as the circle across its width, so the corners of its rectangle are
            // left out.
            out.push_back({r.x + r.w / 2, r.y + r.h / 2, r.w / 2,
                           "cell " + std::to_string(cell.area) + "/" + std::to_string(cell.index)});
        }
        for (int area = 1; area <= topology.AreaCount(); ++area)
            out.push_back({cx + topology.YardCentreX(area) * scale, cy + topology.YardCentreY(area) * scale,
                           topology.YardRadius(area) * scale, "yard " + std::to_string(area)});
        return out;
    }
    // How far a rectangle is from a disc (negative where they meet).
    static float Gap(const rt::Rect& r, const Disc& d) {
        // On each axis the distance is 0 while the centre lies within the rectangle's span. For a
        // 10 by 10 rectangle at the origin and a disc of radius 2 at (13, 14), the offsets are 3
        // and 4, the distance is 5 and the gap is 3.
        const float dx = std::max({r.x - d.x, 0.f, d.x - (r.x + r.w)});
        const float dy = std::max({r.y - d.y, 0.f, d.y - (r.y + r.h)});
        return std::hypot(dx, dy) - d.r;
    }
    // An edge exactly at the margin still counts as inside.
    static bool Inside(const rt::Rect& inner, const rt::Rect& outer, float margin) {
        return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
               inner.x + inner.w <= outer.x + outer.w - margin &&
               inner.y + inner.h <= outer.y + outer.h - margin;
    }
    static constexpr rt::Rect Window{0, 0, rt::Runtime::DesignWidth, rt::Runtime::DesignHeight};
};

// The window shows the whole design area at every size, scaled alike, so a margin here is one
// in every window.
TEST_P(FixedDie, StandsOnTheBoardInsideTheWindowOnNoCellPanelOrHint) {
    const int areas = GetParam();
    StartLocal(areas);
    // Run twice, before and after a roll, because the die must keep to a free place when the turn
    // has passed on too. The label tells which run failed.
    const auto check = [&](const char* when) {
        const rt::Rect die = runtime->Find("Dice")->ScreenRect();
        // A die with no width would make the distances below meaningless.
        ASSERT_GT(die.w, 0);
        EXPECT_TRUE(Inside(die, Window, 24)) << when << ": " << die.x << "," << die.y;
        EXPECT_TRUE(Inside(die, runtime->Find("BoardLayer/Board/BoardPicture")->ScreenRect(), 8)) << when;
        for (int area = 1; area <= areas; ++area)
            EXPECT_FALSE(Overlap(die, Grown(Panel(area)->ScreenRect(), 9))) << when << ": panel " << area;
        EXPECT_FALSE(Overlap(die, runtime->Find("IngameUI/Hint")->ScreenRect())) << when;
        for (const Disc& d : BoardDiscs()) EXPECT_GT(Gap(die, d), 4) << when << ": " << d.what;
    };
    Step(5);
    check("first turn");
    ASSERT_TRUE(Click("Dice"));
    // Runs a fixed number of frames instead of waiting for a state, as only the die's place
    // matters here.
    Step(240);  // the roll, any move and the next seat's turn
    check("after a roll");
}

// Its glow, at the top of its pulse, touches no panel or panel highlight, cell or yard, and stays
// in the window; the hint sits on its plate clear of the panels.
TEST_P(FixedDie, ItsGlowKeepsClearOfThePanelsTheTrackAndTheWindowsEdge) {
    const int areas = GetParam();
    StartLocal(areas);
    rt::GameObject* glow = runtime->Find("Dice/Glow");
    rt::GameObject* plate = runtime->Find("IngameUI/HintPlate");
    ASSERT_TRUE(glow && plate);
    // Collected once, as cells and yards stay put while the glow pulses.
    const std::vector<Disc> discs = BoardDiscs();
    bool glowed = false;
    for (int frame = 0; frame < 80; ++frame) {
        Step();
        // Frames with the glow off have nothing to measure. The flag set below makes sure that at
        // least one frame was measured, or the test could pass without a glow.
        if (!glow->ActiveInHierarchy()) continue;
        glowed = true;
        const rt::Rect r = glow->ScreenRect();
        // Against cells and yards the glow counts as a circle, since the empty corners of its
        // rectangle may reach over them. Against panels and the window its full rectangle is used,
        // which is stricter.
        const Disc halo{r.x + r.w / 2, r.y + r.h / 2, r.w / 2, "glow"};
        EXPECT_TRUE(Inside(r, Window, 8));
        for (int area = 1; area <= areas; ++area) {
            if (!Panel(area)->ActiveInHierarchy()) continue;
            EXPECT_FALSE(Overlap(r, Grown(Panel(area)->ScreenRect(), 9))) << "die glow on panel " << area;
        }
        // Two circles are apart when their centres are further from each other than the sum of
        // their radii: a glow of radius 40 and a cell of radius 12 need more than 52.
        for (const Disc& d : discs)
            EXPECT_GT(std::hypot(d.x - halo.x, d.y - halo.y), d.r + halo.r) << "die glow on " << d.what;
    }
    EXPECT_TRUE(glowed);
    EXPECT_TRUE(plate->ActiveInHierarchy());
    for (int area = 1; area <= areas; ++area)
        EXPECT_FALSE(Overlap(plate->ScreenRect(), Panel(area)->ScreenRect())) << "panel " << area;
}

INSTANTIATE_TEST_SUITE_P(Seats, PanelPlaces, testing::Values(4, 5, 6));
// FixedDie builds on PanelPlaces but takes its own seat counts, as the die has one fixed place
// only on boards for five and six.
INSTANTIATE_TEST_SUITE_P(Seats, FixedDie, testing::Values(5, 6));

// The longest name a player can have, in the widest letter, on every panel of every board.
class LongestNames : public MatchUIFixture, public testing::WithParamInterface<int> {};

TEST_P(LongestNames, AreCutOnOneLineInsideTheirPanels) {
    // Replaces the text measure with plain arithmetic, so the result does not depend on a font: 24
    // characters at size 20 measure 0.95 * 20 * 24 = 456.
    runtime->SetTextMeasure([](const std::string& text, int size) {
        return 0.95f * float(size) * float(rt::InputField::CharacterCount(text));
    });
    const int seats = GetParam();
    std::vector<USER_INFO_RECORD> players;
    for (int k = 0; k < seats; ++k) {
        USER_INFO_RECORD r;
        r.iUid = k;
        // The 23 letters and one digit make 24 characters. The digit keeps the players' names
        // distinct.
        r.szNickname = std::string(23, 'W') + std::to_string(k + 1);
        players.push_back(r);
    }
    OfflineMatch::StartLocal(players);
    Step(3);
    int checked = 0;
    for (int area = 1; area <= 6; ++area) {
        const std::string panel = "IngameUI/LocalPlayers/Player_" + std::to_string(area) + "/Panel";
        rt::GameObject* node = runtime->Find(panel);
        // The loop tries all six areas, as the played ones need not be the first: two players sit
        // at 1 and 3.
        if (!node || !node->ActiveInHierarchy()) continue;
        ++checked;
        rt::GameObject* name = runtime->Find(panel + "/Name");
        const rt::Label& label = *name->GetComponent<rt::Label>();
        const std::string shown = label.ShownText(name->Width());
        // The two checks belong together: the text must have been shortened, and what is left must
        // fit the width of the name's node.
        EXPECT_NE(shown, label.Text());
        EXPECT_LE(runtime->MeasureText(shown, label.FontSize()), name->Width());
        const rt::Rect rect = name->ScreenRect();
        const rt::Rect box = node->ScreenRect();
        EXPECT_TRUE(rect.x >= box.x && rect.x + rect.w <= box.x + box.w) << "panel " << area;
        // Not every panel need have all of these nodes, so a missing one is passed over.
        for (const std::string other : {"/Token", "/AutoPlay/BtnAuto", "/DicePos"})
            if (rt::GameObject* o = runtime->Find(panel + other)) {
                EXPECT_FALSE(Overlap(rect, o->ScreenRect())) << "panel " << area << ": name on " << other;
            }
    }
    // Without this count, panels that were missing or hidden would be skipped and the test would
    // still pass.
    EXPECT_EQ(checked, seats);
    // The hint names the turn seat too, cut so the rest of the hint keeps its room.
    EXPECT_NE(Label("IngameUI/Hint").find("\u2026's turn"), std::string::npos) << Label("IngameUI/Hint");
}

INSTANTIATE_TEST_SUITE_P(Seats, LongestNames, testing::Values(2, 3, 4, 5, 6));

}  // namespace
