/*
 * Each test builds its own rt::Runtime, hangs components on objects it creates, and then moves
 * time by hand with Step or StepFrames, so results depend on frame counts and not on a clock.
 * State is read back from the components, from their objects, or from the draw list, which comes
 * either through BuildDrawList or through a renderer that records what it is given. The tween and
 * clip tests run one frame before they play anything. Screen rectangles follow from a 720 by 1280
 * screen with the origin at its centre.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Animation.h"
#include "runtime/Button.h"
#include "runtime/Camera.h"
#include "runtime/Grid.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Panel.h"
#include "runtime/ProgressBar.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "runtime/Sprite.h"
#include "runtime/Test.h"
#include "runtime/Texture.h"
#include "runtime/TweenAlpha.h"
#include "runtime/TweenPosition.h"
#include "runtime/TweenRotation.h"

namespace {

// Sums of 0.1f are not exact, which is why times that build up over frames are mostly compared
// with a tolerance.
constexpr float Dt = 0.1f;

// One row of the tween table. Frames are counted after the play call, and wantFinished is the
// number of times the finish callback has run by then.
struct TweenCase {
    const char* name;
    rt::Tweener::Style style;
    bool reverse;
    int frames;  // 0.1 s each, duration 0.5 s
    float wantFactor;
    int wantFinished;
    bool wantPlaying;
};

class Tweens : public testing::TestWithParam<TweenCase> {};

TEST_P(Tweens, RunOverTheirDuration) {
    const auto& c = GetParam();
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("o");
    // Alpha runs from 1 down to 0, so the object's alpha is expected to be 1 minus the factor at
    // each point.
    auto* tween = o->AddComponent<rt::TweenAlpha>(1.f, 0.f, 0.5f);
    tween->SetStyle(c.style);
    int finished = 0;
    tween->SetOnFinished([&] { ++finished; });
    // This frame adds no progress to the expected factors: two later frames give 0.2 / 0.5 = 0.4,
    // not 0.6.
    runtime.Step(Dt);  // the tween starts in this frame
    if (c.reverse) {
        // Playing in reverse runs towards factor 0, so the tween is first put at its end to leave
        // the full 0.5 s to travel.
        tween->SetFactor(1);
        tween->PlayReverse();
    } else {
        tween->PlayForward();
    }
    rt::Test::StepFrames(runtime, c.frames, Dt);
    EXPECT_NEAR(tween->Factor(), c.wantFactor, 1e-4);
    EXPECT_NEAR(o->Alpha(), 1 - c.wantFactor, 1e-4);
    EXPECT_EQ(finished, c.wantFinished);
    EXPECT_EQ(tween->IsPlaying(), c.wantPlaying);
}

// Seven frames are 0.7 s, or 1.4 durations. Loop keeps the remainder, 0.4, while PingPong turns
// back at 1 and arrives at 2 - 1.4 = 0.6. Neither style reports a finish when it passes the end.
// The nine-frame row shows that Once holds its end value and does not report a second time.
INSTANTIATE_TEST_SUITE_P(
    Widgets, Tweens,
    testing::Values(TweenCase{"OnceHalfway", rt::Tweener::Style::Once, false, 2, 0.4f, 0, true},
                    TweenCase{"OnceAtTheEnd", rt::Tweener::Style::Once, false, 5, 1.f, 1, false},
                    TweenCase{"OnceStaysAtTheEnd", rt::Tweener::Style::Once, false, 9, 1.f, 1, false},
                    TweenCase{"Reverse", rt::Tweener::Style::Once, true, 5, 0.f, 1, false},
                    TweenCase{"LoopStartsOver", rt::Tweener::Style::Loop, false, 7, 0.4f, 0, true},
                    TweenCase{"PingPongTurns", rt::Tweener::Style::PingPong, false, 7, 0.6f, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Five frames are half of the one-second duration, so each value is the midpoint: 45 of 90
// degrees, 50 of 100 and -25 of -50. Both tweens share one object without disturbing each other.
TEST(Widgets, RotationAndPositionTweensPoseTheirObject) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("o");
    auto* spin = o->AddComponent<rt::TweenRotation>(0.f, 90.f, 1.f);
    auto* move = o->AddComponent<rt::TweenPosition>(rt::Vec3{0, 0, 0}, rt::Vec3{100, -50, 0}, 1.f);
    runtime.Step(Dt);
    spin->PlayForward();
    move->PlayForward();
    rt::Test::StepFrames(runtime, 5, Dt);
    EXPECT_NEAR(o->LocalRotation(), 45, 1e-3);
    EXPECT_NEAR(o->LocalPosition().x, 50, 1e-3);
    EXPECT_NEAR(o->LocalPosition().y, -25, 1e-3);
    // Resetting stops the tween and writes the start position at once; no Step is needed before
    // reading it.
    move->ResetToBeginning();
    EXPECT_FALSE(move->IsPlaying());
    EXPECT_NEAR(o->LocalPosition().x, 0, 1e-6);
}

// The clip callbacks write into the two vectors through the captured this. The vectors are
// declared before the runtime, so they are destroyed after it and outlive the callbacks it holds.
class Clips : public testing::Test {
protected:
    Clips() {
        auto* o = runtime.CreateObject("token");
        ani = o->AddComponent<rt::Animation>();
        // The callback receives normalized time from 0 to 1, not seconds, whatever the clip's
        // length and speed.
        ani->AddClip({"Jump", 0.5f, [this](rt::GameObject&, float t) { poses.push_back(t); }});
        // This clip has an empty pose callback and loops, so it has to play without calling
        // anything.
        ani->AddClip({"Choose", 1.f, {}, true});
        ani->SetOnFinished([this](const std::string& name) { finished.push_back(name); });
        runtime.Step(Dt);
    }
    std::vector<float> poses;
    std::vector<std::string> finished;
    rt::Runtime runtime;
    rt::Animation* ani;
};

// An unknown name is not an error: its length reads as 0 and Play answers false.
TEST_F(Clips, KnowTheirLength) {
    EXPECT_FLOAT_EQ(ani->Length("Jump"), 0.5f);
    EXPECT_FLOAT_EQ(ani->Length("Choose"), 1.f);
    EXPECT_FLOAT_EQ(ani->Length("Nope"), 0.f);
    EXPECT_FALSE(ani->Play("Nope"));
}

// A frame covers 0.1 * 2 / 0.5 = 0.4 of the clip. The start is sampled too, so three frames leave
// four poses: 0, 0.4, 0.8 and then 1, because the last step is held at the end instead of reaching
// 1.2.
TEST_F(Clips, PlayFromTheStartAtASpeedAndStopAtTheEnd) {
    ASSERT_TRUE(ani->Play("Jump", 2.f));  // 0.25 s at double speed
    rt::Test::StepFrames(runtime, 2, Dt);
    EXPECT_TRUE(ani->IsPlaying("Jump"));
    rt::Test::StepFrames(runtime, 1, Dt);
    EXPECT_FALSE(ani->IsPlaying());
    ASSERT_EQ(poses.size(), 4u);
    EXPECT_FLOAT_EQ(poses.front(), 0.f);
    EXPECT_NEAR(poses[1], 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(poses.back(), 1.f);
    EXPECT_EQ(finished, std::vector<std::string>{"Jump"});
}

// A negative speed starts at normalized time 1 and ends at 0. The clip needs five frames; the
// sixth leaves room for rounding and shows that the finish is still reported once.
TEST_F(Clips, PlayBackwardsFromTheEndAtANegativeSpeed) {
    ani->Play("Jump", -1.f);
    rt::Test::StepFrames(runtime, 6, Dt);
    EXPECT_FLOAT_EQ(poses.front(), 1.f);
    EXPECT_FLOAT_EQ(poses.back(), 0.f);
    EXPECT_EQ(finished.size(), 1u);
}

// 25 frames are 2.5 s of a one-second clip, which leaves 0.5 after two wraps. Neither wrapping nor
// Stop counts as finishing, so the list stays empty.
TEST_F(Clips, LoopingClipKeepsPlayingUntilStopped) {
    ani->Play("Choose");
    rt::Test::StepFrames(runtime, 25, Dt);
    EXPECT_TRUE(ani->IsPlaying("Choose"));
    EXPECT_NEAR(ani->NormalizedTime(), 0.5f, 1e-3);
    ani->Stop();
    EXPECT_FALSE(ani->IsPlaying());
    EXPECT_TRUE(finished.empty());
}

// Cells are 100 by 50, three to a row. With c1 inactive, c0, c2 and c3 fill the first row and c4
// opens the second. The grid then takes the size of three columns and two rows, 300 by 100.
TEST(Widgets, GridLaysOutActiveChildrenAndSizesItself) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("grid");
    auto* grid = o->AddComponent<rt::Grid>(100.f, 50.f, 3);
    std::vector<rt::GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(runtime.CreateObject("c" + std::to_string(i), o));
    cells[1]->SetActive(false);
    grid->Reposition();
    EXPECT_EQ(cells[2]->LocalPosition(), (rt::Vec3{100, 0, 0}));
    EXPECT_EQ(cells[4]->LocalPosition(), (rt::Vec3{0, 50, 0}));  // the fourth active cell wraps
    EXPECT_FLOAT_EQ(o->Width(), 300);
    EXPECT_FLOAT_EQ(o->Height(), 100);
}

TEST(Widgets, ProgressBarClampsItsValue) {
    rt::Runtime runtime;
    auto* bar = runtime.CreateObject("bar")->AddComponent<rt::ProgressBar>();
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->Value(), 1.f);
    bar->SetValue(-2);
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
    // NaN compares false with both bounds, so an ordinary clamp would let it through; the bar must
    // still read 0.
    bar->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(bar->Value(), 0.f);
}

// Keeps a copy of each frame's commands. The runtime takes ownership of the renderer, so the
// frames live in a vector owned by the test, which must outlive the runtime.
class RecordingRenderer : public rt::IRenderer {
public:
    explicit RecordingRenderer(std::vector<std::vector<rt::DrawCommand>>* frames) : m_frames(frames) {}
    void Draw(const std::vector<rt::DrawCommand>& commands) override { m_frames->push_back(commands); }

private:
    std::vector<std::vector<rt::DrawCommand>>* m_frames;
};

// Flattens a draw list into strings so that order and clipping can be compared in one go: brackets
// mark where a clip opens and closes, and other commands give their name, which for a label is its
// text.
std::vector<std::string> Names(const std::vector<rt::DrawCommand>& commands) {
    std::vector<std::string> out;
    for (const auto& c : commands) {
        switch (c.kind) {
            case rt::DrawCommand::Kind::PushClip:
                out.push_back("[");
                break;
            case rt::DrawCommand::Kind::PopClip:
                out.push_back("]");
                break;
            default:
                out.push_back(c.name);
        }
    }
    return out;
}

TEST(Drawing, FollowsPanelDepthThenWidgetDepthThenTreeOrderAndClipsScrollViews) {
    std::vector<std::vector<rt::DrawCommand>> frames;
    rt::Services services;
    services.renderer = std::make_unique<RecordingRenderer>(&frames);
    rt::Runtime runtime(std::move(services));

    // The popup is created first but its panel has depth 10, so it has to be drawn after the
    // scene; tree order alone would put it first.
    auto* popup = runtime.CreateObject("popup");
    popup->AddComponent<rt::Panel>(10);
    popup->SetAlpha(0.5f);
    auto* card = runtime.CreateObject("card", popup);
    card->SetSize(640, 400);
    card->AddComponent<rt::Sprite>("card");
    auto* title = runtime.CreateObject("title", card);
    title->AddComponent<rt::Label>("Options");

    auto* scene = runtime.CreateObject("scene");
    auto* bg = runtime.CreateObject("bg", scene);
    bg->SetSize(720, 1280);
    bg->AddComponent<rt::Sprite>("bg")->SetDepth(-1);
    auto* list = runtime.CreateObject("list", scene);
    list->SetSize(200, 200);
    list->AddComponent<rt::ScrollView>();
    auto* row = runtime.CreateObject("row", list);
    row->SetSize(200, 50);
    row->AddComponent<rt::Sprite>("row");
    auto* hidden = runtime.CreateObject("hidden", scene);
    hidden->SetSize(10, 10);
    hidden->AddComponent<rt::Sprite>("hidden");
    // An inactive object leaves no command at all, so it is missing from the expected names.
    hidden->SetActive(false);
    auto* off = runtime.CreateObject("off", scene);
    off->SetSize(100, 40);
    off->AddComponent<rt::Sprite>("off");
    off->AddComponent<rt::Button>()->SetEnabled(false);

    runtime.Step(1.f / 60.f);
    // One Step hands the renderer exactly one frame.
    ASSERT_EQ(frames.size(), 1u);
    const auto& f = frames[0];
    EXPECT_EQ(Names(f), (std::vector<std::string>{"bg", "[", "row", "]", "off", "card", "Options"}));
    // Entry 1 is the command that opens the clip, and its rectangle is that of the scroll view:
    // (720 - 200) / 2 = 260 and (1280 - 200) / 2 = 540. The card follows in the same way, with 40
    // and 440.
    EXPECT_EQ(f[1].rect, (rt::Rect{260, 540, 200, 200}));
    EXPECT_EQ(f[5].rect, (rt::Rect{40, 440, 640, 400}));
    EXPECT_FLOAT_EQ(f[5].tint.a, 0.5f);  // the popup's alpha reaches its children
    EXPECT_LT(f[4].tint.r, 1.f);         // a disabled button is dimmed
}

TEST(Drawing, PressedButtonDrawsSmaller) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("b");
    o->SetSize(100, 100);
    o->AddComponent<rt::Sprite>("b");
    o->AddComponent<rt::Button>();
    // The point is the centre of the screen, where an object left at the origin sits. The press is
    // queued before Step so that this frame handles it; the button then draws at 0.95 of its
    // width.
    runtime.GetInput().PointerDown(360, 640);
    runtime.Step(1.f / 60.f);
    const auto& list = runtime.BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].rect.w, 95, 1e-3);
}

TEST(Drawing, TexturesHandTheirPictureToTheRenderer) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("photo");
    o->SetSize(64, 64);
    auto* tex = o->AddComponent<rt::Texture>();
    EXPECT_TRUE(runtime.BuildDrawList().empty());  // nothing loaded yet
    // The picture is 2 by 2 with three bytes a pixel, hence 12 bytes.
    tex->SetPicture(rt::Picture{2, 2, std::vector<std::uint8_t>(12, 255)});
    const auto& list = runtime.BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    // Addresses are compared, not contents: the command points at the very picture the texture
    // holds, without copying pixels.
    EXPECT_EQ(list[0].picture, tex->GetPicture().get());
}

}  // namespace

namespace {

TEST(Drawing, CameraZoomsOnlyItsLayer) {
    rt::Runtime runtime;
    auto* board = runtime.CreateObject("board");
    // The layer is set on the board alone, yet the token below it follows the camera, so children
    // come under their parent's layer.
    board->SetLayer(1);
    auto* token = runtime.CreateObject("token", board);
    token->SetLocalPosition(100, 0);
    token->SetSize(20, 20);
    token->AddComponent<rt::Sprite>("token");
    token->AddComponent<rt::Button>();
    auto* hud = runtime.CreateObject("hud");
    hud->SetSize(20, 20);
    hud->AddComponent<rt::Sprite>("hud");
    auto* camera = runtime.CreateObject("camera")->AddComponent<rt::Camera>(1);
    camera->GetGameObject().SetLocalPosition(100, 0);
    camera->SetViewSize(0.5f);  // twice as large, centred on the token
    const auto& list = runtime.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    // A view size of 0.5 doubles the 20-unit token to 40, and the camera stands on it, so it lands
    // at (360 - 20, 640 - 20). The hud is on another layer and keeps its size around the same
    // centre.
    EXPECT_EQ(list[0].rect, (rt::Rect{340, 620, 40, 40}));
    EXPECT_EQ(list[1].rect, (rt::Rect{350, 630, 20, 20}));  // the interface stays as it is
    // Hit testing must use the same rectangle as drawing, or the click below would miss what is
    // seen.
    EXPECT_EQ(token->ScreenRect(), list[0].rect);
    EXPECT_TRUE(rt::Test::Click(runtime, "token"));  // taps follow the camera
}

}  // namespace

namespace {

// Ten units a character, whatever the character: cuts are easy to read in the table.
float TenPerCharacter(const std::string& s) {
    // Counting characters and not bytes makes a three-byte Hangul syllable as wide as a Latin
    // letter; the dots count as one character too.
    return 10.f * float(rt::InputField::CharacterCount(s));
}

struct CutCase {
    const char* text;
    float width;
    const char* want;
};

class Ellipsis : public testing::TestWithParam<CutCase> {};

TEST_P(Ellipsis, CutsAtTheWidthOnACharacterBoundary) {
    const auto& c = GetParam();
    const std::string shown = rt::Ellipsize(c.text, c.width, TenPerCharacter);
    EXPECT_EQ(shown, c.want);
    // The dots alone take 10 units, so a narrower width cannot be kept and the bound is raised to
    // 10.
    EXPECT_LE(TenPerCharacter(shown), std::max(c.width, 10.f));
}

// "Player 12" needs 90 units. In 80 there is room for seven characters and the dots, but the
// seventh is a space and is dropped. Three Hangul syllables need 30, so in 25 one syllable and the
// dots remain, 20 in total.
INSTANTIATE_TEST_SUITE_P(Names, Ellipsis,
                         testing::Values(CutCase{"Player 1", 80, "Player 1"},  // fits exactly
                                         CutCase{"Player 12", 80,
                                                 "Player\u2026"},  // no space left before the dots
                                         CutCase{"Wolfgang Amadeus", 100, "Wolfgang\u2026"},  //
                                         CutCase{"\xEC\x95\x88\xEB\x85\x95\xED\x95\x98", 25,
                                                 "\xEC\x95\x88\u2026"},     // Hangul stays whole
                                         CutCase{"Anyone", 5, "\u2026"}));  // nothing but the dots fits

TEST(LabelEllipsis, DrawsTheCutTextOnOneLineAndKeepsItsOwnText) {
    rt::Runtime runtime;
    // A fixed measure makes the cut independent of any font. A width of 60 holds six characters:
    // five letters and the dots.
    runtime.SetTextMeasure([](const std::string& s, int) { return TenPerCharacter(s); });
    auto* node = runtime.CreateObject("name");
    node->SetSize(60, 40);
    auto* label = node->AddComponent<rt::Label>("Bartholomew");
    label->SetEllipsis(true);
    std::vector<rt::DrawCommand> out;
    for (const rt::DrawCommand& c : runtime.BuildDrawList())
        if (c.kind == rt::DrawCommand::Kind::Text) out.push_back(c);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "Barth\u2026");
    // The cut affects what is drawn, not what is stored, so the full name is still there if the
    // label gets more room.
    EXPECT_EQ(label->Text(), "Bartholomew");
}

}  // namespace
