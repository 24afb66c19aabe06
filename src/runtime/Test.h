#pragma once
// Helpers for headless scene tests: tap widgets by name, type, press back, step time, read
// labels. Taps go through Input like a real pointer, so a button hidden, disabled, covered by a
// popup or scrolled out of view is not clicked, and the helper says why in the log.
//
//     rt::Test::StepFrames(runtime, 2);
//     ASSERT_TRUE(rt::Test::Click(runtime, "UIPopup_Option/Btn_Close"));
//     EXPECT_EQ(rt::Test::LabelText(runtime, "Lobby/Top/Coins"), "1,200");
#include <string>
#include <string_view>

namespace rt {

class GameObject;
class Label;
class Runtime;

class Test {
public:
    static constexpr float Dt = 1.f / 60.f;

    // Taps the centre of the object's rect and steps one frame. True when the tap reached the
    // object's own pointer handler (Button, InputField, ...).
    static bool Click(Runtime& runtime, std::string_view pathOrName, float dt = Dt);
    static bool Click(Runtime& runtime, GameObject* object, float dt = Dt);
    // Taps the field, types the text and steps; true when the field took the focus.
    static bool Type(Runtime& runtime, std::string_view fieldPathOrName, std::string_view text,
                     float dt = Dt);
    static void PressBack(Runtime& runtime, float dt = Dt);

    static void StepFrames(Runtime& runtime, int frames, float dt = Dt);
    // Steps until at least `seconds` of engine time have passed.
    static void StepSeconds(Runtime& runtime, float seconds, float dt = Dt);

    // The text of the Label on the object; empty when there is none.
    static std::string LabelText(Runtime& runtime, std::string_view pathOrName);
    static Label* FindLabel(Runtime& runtime, std::string_view pathOrName);
    // Active in the hierarchy (shown).
    static bool IsShown(Runtime& runtime, std::string_view pathOrName);
};

}  // namespace rt
