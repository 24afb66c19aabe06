/*
 * Checks which pointer, click and activation events make a PlayUISound component play the click
 * sound for its trigger. The fixture sets up a SoundManager and one button, and a test then adds
 * the component with the trigger it wants. Input goes through the runtime and frames are stepped
 * so that it is processed; the result is read as the number of plays in the audio double. The
 * counts include plays caused by adding the component.
 */
#include "shell/PlayUISound.h"

#include <gtest/gtest.h>

#include "runtime/Button.h"
#include "runtime/Runtime.h"
#include "runtime/Test.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/SilentAudio.h"
#include "shell/SoundManager.h"

namespace {

using Trigger = PlayUISound::Trigger;

class UIClick : public testing::Test {
protected:
    UIClick() : runtime(rt::MakeTestServices(&doubles)) {
        rt::GameObject* sound = runtime.CreateObject("Sound");
        sound->SetTag("Sound");
        sound->AddComponent<SoundManager>();
        control = runtime.CreateObject("Btn_Play");
        control->SetSize(200, 100);
        button = control->AddComponent<rt::Button>();
    }
    // A frame is stepped after adding, so input sent by a test meets a component that has already
    // been through one frame.
    PlayUISound* Add(Trigger t) {
        auto* ui = control->AddComponent<PlayUISound>(t);
        rt::Test::StepFrames(runtime, 1);
        return ui;
    }
    // The centre of the control in screen design units.
    static constexpr float X = 360, Y = 640;

    rt::TestServiceDoubles doubles;
    rt::Runtime runtime;
    rt::GameObject* control = nullptr;
    rt::Button* button = nullptr;
};

TEST_F(UIClick, AClickPlaysTheClickSound) {
    Add(Trigger::OnClick);
    ASSERT_TRUE(rt::Test::Click(runtime, control));
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);
    EXPECT_EQ(doubles.audio->Clip(SoundManager::Get()->EffectSource(EFFECTSOUND_TYPE::UI_CLICK))->name,
              "UI_CLICK");
}

TEST_F(UIClick, ADisabledButtonOrComponentStaysSilent) {
    PlayUISound* ui = Add(Trigger::OnClick);
    ui->SetEnabled(false);
    rt::Test::Click(runtime, control);
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
    // The component is switched back on first, so that the second half shows the effect of the
    // disabled button alone.
    ui->SetEnabled(true);
    button->SetEnabled(false);
    rt::Test::Click(runtime, control);
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
}

TEST_F(UIClick, PressAndReleasePlayOncePerChange) {
    Add(Trigger::OnPress);
    runtime.GetInput().PointerDown(X, Y);
    // Several frames pass with the pointer held, to show that the change of state plays the sound
    // and not the state itself.
    rt::Test::StepFrames(runtime, 3);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);  // held down: once
    runtime.GetInput().PointerUp(X, Y);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);  // the release is not this trigger
}

TEST_F(UIClick, ReleasePlaysWhenThePointerLetsGo) {
    Add(Trigger::OnRelease);
    runtime.GetInput().PointerDown(X, Y);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
    runtime.GetInput().PointerUp(X, Y);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);
}

TEST_F(UIClick, HoverPlaysOnEnteringAndLeavingForItsTrigger) {
    Add(Trigger::OnMouseOver);
    // The control is 200 by 100 around (360, 640), so it covers 260 to 460 across and 590 to 690
    // down. The point (10, 10) lies outside, and the later step to 365 stays inside.
    runtime.GetInput().PointerMove(10, 10);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
    runtime.GetInput().PointerMove(X, Y);
    rt::Test::StepFrames(runtime, 2);
    runtime.GetInput().PointerMove(X + 5, Y);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);  // moving inside is no new entry
    runtime.GetInput().PointerMove(10, 10);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);
}

TEST_F(UIClick, LeavingPlaysForTheOutTrigger) {
    Add(Trigger::OnMouseOut);
    runtime.GetInput().PointerMove(X, Y);
    rt::Test::StepFrames(runtime, 2);
    // Entering is silent for this trigger; it only arms the leaving that follows.
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
    runtime.GetInput().PointerMove(10, 10);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);
}

TEST_F(UIClick, ShowingAndHidingPlayEvenWhenTheButtonIsDisabled) {
    Add(Trigger::OnEnable);
    EXPECT_EQ(doubles.audio->PlayCount(), 1u);  // became active when added
    button->SetEnabled(false);
    control->SetActive(false);
    control->SetActive(true);
    // The count goes from 1 to 2 for hiding and showing together, so hiding adds nothing for
    // OnEnable and the disabled button does not hold the sound back.
    EXPECT_EQ(doubles.audio->PlayCount(), 2u);
    auto* hide = control->AddComponent<PlayUISound>(Trigger::OnDisable);
    // Both components see this change, but the count rises by one: only the OnDisable trigger
    // answers to hiding.
    control->SetActive(false);
    EXPECT_EQ(doubles.audio->PlayCount(), 3u);
    (void)hide;
}

TEST_F(UIClick, CustomNeverPlaysByItself) {
    Add(Trigger::Custom);
    rt::Test::Click(runtime, control);
    runtime.GetInput().PointerMove(X, Y);
    rt::Test::StepFrames(runtime, 2);
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
}

TEST_F(UIClick, AClickAfterTheComponentIsGoneIsSafe) {
    PlayUISound* ui = Add(Trigger::OnClick);
    // The pointer must not be used after this. The button stays, so the click below still succeeds
    // and merely plays nothing.
    runtime.Destroy(ui);
    rt::Test::StepFrames(runtime, 1);
    EXPECT_TRUE(rt::Test::Click(runtime, control));
    EXPECT_EQ(doubles.audio->PlayCount(), 0u);
}

}  // namespace
