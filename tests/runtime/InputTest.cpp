/*
 * Feeds simulated taps, drags, keys and text to the runtime and checks which widget reacts. A test
 * builds a small object tree, queues events through GetInput() and calls Step, since queued input
 * is handled when a frame runs; the helpers in rt::Test do a whole click or typing by object name.
 * Button callbacks append to a clicks vector declared before the runtime, so members are destroyed
 * in the order that keeps it alive during teardown. The routing cases rearrange the same two
 * buttons and then tap once, while the scroll tests use a clipped column of rows.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/Grid.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "runtime/Sprite.h"
#include "runtime/Test.h"

namespace {

// Two overlapping 200 x 100 buttons at the screen centre, "under" created first.
class Overlap : public testing::Test {
protected:
    Overlap() {
        under = MakeButton("under", nullptr);
        over = MakeButton("over", nullptr);
    }
    // The callback copies name, because it runs long after the parameter is gone. With no position
    // set, both buttons stay centred and cover x 260..460, y 590..690.
    rt::GameObject* MakeButton(const std::string& name, rt::GameObject* parent) {
        auto* o = runtime.CreateObject(name, parent);
        o->SetSize(200, 100);
        o->AddComponent<rt::Sprite>("btn");
        o->AddComponent<rt::Button>([this, name] { clicks.push_back(name); });
        return o;
    }
    // (360, 640) is the middle of the 720 x 1280 screen, inside both buttons. The click is queued
    // first and reaches a button during Step.
    void TapCentre() {
        runtime.GetInput().Click(360, 640);
        runtime.Step(rt::Test::Dt);
    }
    std::vector<std::string> clicks;  // outlives the runtime
    rt::Runtime runtime;
    rt::GameObject* under;
    rt::GameObject* over;
};

// arrange is a plain function pointer, so the lambdas in the table cannot capture and get what
// they need as arguments. want is the complete click list; an empty one means that no button
// fired.
struct RoutingCase {
    const char* name;
    void (*arrange)(rt::Runtime&, rt::GameObject* under, rt::GameObject* over);
    std::vector<std::string> want;
};

class Routing : public Overlap, public testing::WithParamInterface<RoutingCase> {};

TEST_P(Routing, GoesToTheTopmostEnabledButton) {
    GetParam().arrange(runtime, under, over);
    TapCentre();
    // Comparing the whole list also fails if one tap fires both buttons.
    EXPECT_EQ(clicks, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Routing,
    testing::Values(
        RoutingCase{
            "LaterInTreeOrderIsOnTop", [](rt::Runtime&, rt::GameObject*, rt::GameObject*) {}, {"over"}},
        RoutingCase{"HigherPanelWinsOverTreeOrder",
                    [](rt::Runtime&, rt::GameObject* u, rt::GameObject*) { u->AddComponent<rt::Panel>(5); },
                    {"under"}},
        RoutingCase{"HigherWidgetDepthWinsWithinAPanel",
                    [](rt::Runtime&, rt::GameObject* u, rt::GameObject*) {
                        u->GetComponent<rt::Sprite>()->SetDepth(3);
                    },
                    {"under"}},
        RoutingCase{"DisabledButtonLetsTheTapThrough",
                    [](rt::Runtime&, rt::GameObject*, rt::GameObject* o) {
                        // The object and its sprite stay active; with just the Button component
                        // off, the tap goes on to the next button below.
                        o->GetComponent<rt::Button>()->SetEnabled(false);
                    },
                    {"under"}},
        RoutingCase{"HiddenButtonLetsTheTapThrough",
                    [](rt::Runtime&, rt::GameObject*, rt::GameObject* o) { o->SetActive(false); },
                    {"under"}},
        RoutingCase{"ButtonMovedAwayIsMissed",
                    [](rt::Runtime&, rt::GameObject*, rt::GameObject* o) { o->SetLocalPosition(0, 300); },
                    {"under"}},
        RoutingCase{"ABackdropWithoutCallbackBlocks",
                    [](rt::Runtime& r, rt::GameObject*, rt::GameObject*) {
                        auto* popup = r.CreateObject("popup");
                        popup->AddComponent<rt::Panel>(10);
                        popup->SetSize(720, 1280);
                        // The popup covers the whole screen on a higher panel, so its button takes
                        // the tap even with no callback to run.
                        popup->AddComponent<rt::Button>();
                    },
                    {}},
        RoutingCase{"ScaledParentScalesTheTapArea",
                    [](rt::Runtime& r, rt::GameObject*, rt::GameObject* o) {
                        auto* parent = r.CreateObject("parent");
                        parent->SetLocalPosition(0, 100);
                        parent->SetLocalScale(0.5f);
                        // The local position 0, 0 is kept, so the button takes on the parent's
                        // offset and scale.
                        o->SetParent(parent);  // now 100 x 50 around y = 100: misses the centre
                    },
                    {"under"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A click needs press and release on the same button. The Step in between lets the press be
// handled on its own, so that IsPressed can be checked.
TEST_F(Overlap, ReleaseOutsideThePressedButtonDoesNotClick) {
    auto& input = runtime.GetInput();
    input.PointerDown(360, 640);
    runtime.Step(rt::Test::Dt);
    EXPECT_TRUE(over->GetComponent<rt::Button>()->IsPressed());
    input.PointerUp(10, 10);
    runtime.Step(rt::Test::Dt);
    EXPECT_FALSE(over->GetComponent<rt::Button>()->IsPressed());
    EXPECT_TRUE(clicks.empty());
}

// The first Step handles the press, the second removes the button while the pointer is still down.
// The release then lands on "under", which was not pressed and so must not click either.
TEST_F(Overlap, ButtonDestroyedWhileHeldIsForgotten) {
    auto& input = runtime.GetInput();
    input.PointerDown(360, 640);
    runtime.Step(rt::Test::Dt);
    runtime.Destroy(over);
    runtime.Step(rt::Test::Dt);
    input.PointerUp(360, 640);
    runtime.Step(rt::Test::Dt);  // no click, and nothing touches the deleted button
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Overlap, TestClickNamesTheButtonAndReportsCoveredOnes) {
    EXPECT_TRUE(rt::Test::Click(runtime, "over"));
    EXPECT_FALSE(rt::Test::Click(runtime, "under"));  // covered by "over"
    EXPECT_FALSE(rt::Test::Click(runtime, "nowhere"));
    over->SetActive(false);
    EXPECT_TRUE(rt::Test::Click(runtime, "under"));
    // The refused click on "under" must not reach "over" instead, or "over" would be listed twice.
    EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));
}

// The key waits in the queue, counts as down from the next Step and is cleared by the one after,
// so code polling once a frame sees one press.
TEST(Input, BackKeyIsDownForOneFrame) {
    rt::Runtime runtime;
    runtime.GetInput().BackKey();
    EXPECT_FALSE(rt::Input::BackKeyDown());  // queued until the frame starts
    runtime.Step(rt::Test::Dt);
    EXPECT_TRUE(rt::Input::BackKeyDown());
    runtime.Step(rt::Test::Dt);
    EXPECT_FALSE(rt::Input::BackKeyDown());
}

TEST(Input, TypedTextGoesToTheFocusedFieldWithinItsLength) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("Nickname");
    o->SetSize(400, 60);
    auto* field = o->AddComponent<rt::InputField>();
    field->SetMaxLength(5);
    std::string changed;
    field->SetOnChange([&](const std::string& t) { changed = t; });
    runtime.GetInput().TypeText("lost");  // not focused yet
    runtime.Step(rt::Test::Dt);
    EXPECT_EQ(field->Text(), "");
    // The limit counts characters: J, o, ë, l make four, the line break is dropped, the first ! is
    // the fifth and the second ! no longer fits.
    ASSERT_TRUE(rt::Test::Type(runtime, "Nickname", "Jo\xC3\xABl\n!!"));  // Joël: 4 characters, 5 bytes
    EXPECT_EQ(field->Text(), "Jo\xC3\xABl!");
    EXPECT_EQ(changed, field->Text());
    runtime.GetInput().Backspace();
    runtime.GetInput().Backspace();
    runtime.Step(rt::Test::Dt);
    // Two backspaces remove "!" and "l"; ë stays whole with both its bytes.
    EXPECT_EQ(field->Text(), "Jo\xC3\xAB");
    // Click and text are queued for the same frame and handled in order, so focus is lost before
    // the "x" arrives.
    runtime.GetInput().Click(5, 5);  // elsewhere: focus goes
    runtime.GetInput().TypeText("x");
    runtime.Step(rt::Test::Dt);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "Jo\xC3\xAB");
    field->SetEditable(false);
    ASSERT_TRUE(rt::Test::Type(runtime, "Nickname", "zz"));
    EXPECT_EQ(field->Text(), "Jo\xC3\xAB");
}

class ScrollList : public testing::Test {
protected:
    ScrollList() {
        auto* view = runtime.CreateObject("List");
        view->SetSize(300, 200);  // screen rect x 210..510, y 540..740
        scroll = view->AddComponent<rt::ScrollView>();
        auto* content = runtime.CreateObject("Content", view);
        // The view reaches 100 above and below its centre, so a first row centred at -50 starts at
        // the top edge. Row0 covers y 540..640, Row1 640..740, and the others lie below the view.
        content->SetLocalPosition(0, -50);
        content->AddComponent<rt::Grid>(300.f, 100.f, 0, rt::Grid::Arrangement::Vertical);
        for (int i = 0; i < 5; ++i) {
            auto* row = runtime.CreateObject("Row" + std::to_string(i), content);
            row->SetSize(300, 100);
            row->AddComponent<rt::Button>([this, i] { clicks.push_back(i); });
        }
        scroll->SetContent(content);
        runtime.Step(rt::Test::Dt);  // the grid lays out on Start
    }
    std::vector<int> clicks;
    rt::Runtime runtime;
    rt::ScrollView* scroll;
};

TEST_F(ScrollList, RowsOutsideTheViewTakeNoTaps) {
    EXPECT_TRUE(rt::Test::Click(runtime, "Row1"));
    EXPECT_FALSE(rt::Test::Click(runtime, "Row3"));  // below the view's clip
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(ScrollList, DraggingScrollsWithoutClickingAndStopsAtTheEnd) {
    auto& input = runtime.GetInput();
    // The press lands on Row1, so a drag mistaken for a tap would show up in clicks.
    input.PointerDown(360, 700);
    input.PointerMove(360, 600);
    input.PointerMove(360, 100);  // far past the end
    input.PointerUp(360, 100);
    runtime.Step(rt::Test::Dt);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FLOAT_EQ(scroll->ContentOffset().y, 300);  // 500 of rows in a 200 view
    // Row4 spans 400..500 of the content; scrolled by 300 it fills the lower half of the view.
    EXPECT_TRUE(rt::Test::Click(runtime, "Row4"));
    scroll->ResetPosition();
    EXPECT_FLOAT_EQ(scroll->ContentOffset().y, 0);
    EXPECT_EQ(clicks, std::vector<int>{4});
}

}  // namespace
