/*
 * Feeds hand-made SDL events through the input translation into a runtime and checks what its
 * button, text field and key queries report. The window is landscape while the design space is
 * portrait, so a pointer position is right only if both the scale and the side bars are taken into
 * account. Tests feed events first and then step the runtime, since clicks, typed text and key
 * presses are read after the step that takes them in.
 */
#include "render/SdlInput.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Button.h"
#include "runtime/InputField.h"
#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"

namespace {

using rt::render::DesignViewport;
using rt::render::SdlInput;

// SDL_Event is a union, so the coordinates go into the member that belongs to the type: motion for
// a move, button for a press or release.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most size - 1 bytes into a zeroed event, so the text stays terminated even when it
    // is cut.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

class WindowInput : public testing::Test {
protected:
    WindowInput() : runtime(rt::MakeTestServices()) {
        // A button of 200 x 100 at the screen's centre, a field below it.
        rt::GameObject* b = runtime.CreateObject("Btn");
        b->SetSize(200, 100);
        button = b->AddComponent<rt::Button>();
        rt::GameObject* f = runtime.CreateObject("Field");
        f->SetLocalPosition(0, 300);
        f->SetSize(400, 80);
        field = f->AddComponent<rt::InputField>();
        runtime.Step(1.f / 60.f);
    }
    // Handle returns false to end the loop, so every event fed here must also leave the loop
    // running.
    void Feed(const SDL_Event& e) { EXPECT_TRUE(SdlInput::Handle(e, runtime.GetInput(), viewport)); }

    rt::Runtime runtime;
    rt::Button* button = nullptr;
    rt::InputField* field = nullptr;
    // A landscape window: the design space is 405 wide in its middle, bars either side.
    DesignViewport viewport{1280, 720};
};

TEST_F(WindowInput, APressAndReleaseOverAButtonClickItAtDesignCoordinates) {
    // The window's centre is design point (360, 640), the middle of a button that spans 260 to 460
    // across and 590 to 690 down.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 640, 360));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(button->ClickCount(), 1);
    // The same window point scaled the other way misses: 100 design units right of the button's edge.
    const rt::Vec2 beside = viewport.ToWindow(rt::Vec2{360 + 200, 640});
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, int(beside.x), int(beside.y)));
    Feed(Mouse(SDL_MOUSEBUTTONUP, int(beside.x), int(beside.y)));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(button->ClickCount(), 1);
}

TEST_F(WindowInput, OnlyTheLeftButtonPresses) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_BUTTON_RIGHT));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(button->ClickCount(), 0);
}

TEST_F(WindowInput, MovingThePointerIsSeenInDesignUnits) {
    // The scale is 720 / 1280 = 0.5625, so window y 180 becomes design y 320.
    Feed(Mouse(SDL_MOUSEMOTION, 640, 720 / 4));
    runtime.Step(1.f / 60.f);
    EXPECT_NEAR(runtime.GetInput().PointerPosition().x, 360.f, 1.f);
    EXPECT_NEAR(runtime.GetInput().PointerPosition().y, 320.f, 1.f);
}

TEST_F(WindowInput, EscapeIsTheBackKeyForOneFrame) {
    Feed(Key(SDLK_ESCAPE));
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(runtime.GetInput().BackKeyDownThisFrame());
    runtime.Step(1.f / 60.f);
    EXPECT_FALSE(runtime.GetInput().BackKeyDownThisFrame());
}

TEST_F(WindowInput, TypedTextGoesToTheFocusedFieldWithBackspace) {
    // The field sits 300 below the screen's centre, at design y 640 + 300 = 940; it is 80 high, so
    // cutting to whole pixels still hits it.
    const rt::Vec2 at = viewport.ToWindow(rt::Vec2{360, 940});
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, int(at.x), int(at.y)));
    Feed(Mouse(SDL_MOUSEBUTTONUP, int(at.x), int(at.y)));
    runtime.Step(1.f / 60.f);
    ASSERT_EQ(runtime.GetInput().Focused(), field);
    Feed(Text("Dor"));
    Feed(Text("vaní"));
    // The last letter takes two bytes in UTF-8; backspace must remove both, or a broken half would
    // remain after "Dorvan".
    Feed(Key(SDLK_BACKSPACE));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(field->Text(), "Dorvan");
}

TEST_F(WindowInput, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(SdlInput::Handle(quit, runtime.GetInput(), viewport));
}

struct KeyCase {
    SDL_Keycode sym;
    Uint16 mod;
    rt::Key key;
};

// WindowInput is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class WindowKeys : public WindowInput, public testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, BecomeKeysOfTheRuntimeForOneFrame) {
    SDL_Event e = Key(GetParam().sym);
    e.key.keysym.mod = GetParam().mod;
    Feed(e);
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(runtime.GetInput().KeyDownThisFrame(GetParam().key));
    // A step without new events must clear the key, or one press would count again on the next
    // frame.
    runtime.Step(1.f / 60.f);
    EXPECT_FALSE(runtime.GetInput().KeyDownThisFrame(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    testing::Values(KeyCase{SDLK_SPACE, 0, rt::Key::Space}, KeyCase{SDLK_RETURN, 0, rt::Key::Enter},
                    KeyCase{SDLK_TAB, 0, rt::Key::Tab}, KeyCase{SDLK_TAB, KMOD_LSHIFT, rt::Key::BackTab},
                    KeyCase{SDLK_LEFT, 0, rt::Key::Left}, KeyCase{SDLK_DOWN, 0, rt::Key::Down},
                    KeyCase{SDLK_1, 0, rt::Key::Digit1}, KeyCase{SDLK_KP_4, 0, rt::Key::Digit4}));

TEST_F(WindowInput, EnterClicksAReachableDefaultButtonInsteadOfBeingAKey) {
    button->SetDefault(true);
    Feed(Key(SDLK_RETURN));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(button->ClickCount(), 1);
    // The click uses the key up: a screen that also listens for Enter must not act on the same
    // press.
    EXPECT_FALSE(runtime.GetInput().KeyDownThisFrame(rt::Key::Enter));
    // Covered by another target: no click, a plain key.
    rt::GameObject* cover = runtime.CreateObject("Cover");
    // The cover is as large as the design space, so the button beneath can't be reached and its
    // count stays at 1.
    cover->SetSize(720, 1280);
    cover->AddComponent<rt::Button>();
    runtime.Step(1.f / 60.f);
    Feed(Key(SDLK_RETURN));
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(button->ClickCount(), 1);
    EXPECT_TRUE(runtime.GetInput().KeyDownThisFrame(rt::Key::Enter));
}

TEST_F(WindowInput, DigitsAndSpaceInAFocusedFieldStayText) {
    // With a field focused, digits and space belong to typing, so they must not also fire as
    // shortcuts.
    runtime.GetInput().SetFocus(field);
    Feed(Key(SDLK_1));
    Feed(Key(SDLK_SPACE));
    runtime.Step(1.f / 60.f);
    EXPECT_FALSE(runtime.GetInput().KeyDownThisFrame(rt::Key::Digit1));
    EXPECT_FALSE(runtime.GetInput().KeyDownThisFrame(rt::Key::Space));
}

}  // namespace
