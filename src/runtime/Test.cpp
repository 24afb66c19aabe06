/*
 * Drives a scene through its input and reads back what it shows. A tap is sent only after a hit
 * test at the centre of the target's rect returns the target's own handler, and typing builds on
 * such a tap because the field must hold the focus first. The input helpers step the runtime so
 * that the scene can react before the caller checks it; the label and visibility readers step
 * nothing.
 */
#include "runtime/Test.h"

#include "base/Log.h"
#include "runtime/InputField.h"
#include "runtime/Label.h"
#include "runtime/PointerHandler.h"
#include "runtime/Runtime.h"

namespace rt {

bool Test::Click(Runtime& runtime, std::string_view pathOrName, float dt) {
    GameObject* object = runtime.Find(pathOrName);
    if (!object) {
        base::Logger(base::Channels::RUNTIME)->warn("Test::Click: no object \"{}\"", pathOrName);
        // A failed tap steps one frame as well, so time advances equally either way.
        runtime.Step(dt);
        return false;
    }
    return Click(runtime, object, dt);
}

bool Test::Click(Runtime& runtime, GameObject* object, float dt) {
    auto* handler = object ? object->GetComponent<PointerHandler>() : nullptr;
    // Stays null while the tap is possible; the first obstacle found sets it, and the later checks
    // are then skipped.
    const char* why = nullptr;
    if (!object) {
        why = "no object";
    } else if (!object->ActiveInHierarchy()) {
        why = "it is hidden";
    } else if (!handler) {
        why = "it has no button";
    } else if (!handler->Enabled()) {
        why = "it is disabled";
    }
    const Rect rect = object ? object->ScreenRect() : Rect{};
    if (!why && (rect.w <= 0 || rect.h <= 0)) why = "it has no size";
    const float x = rect.x + rect.w / 2, y = rect.y + rect.h / 2;
    PointerHandler* hit = why ? nullptr : runtime.GetInput().HitTest(x, y);
    // The hit may also be null, in which case the log names no covering widget.
    if (!why && hit != handler) why = "something else is on top of it";
    if (why) {
        base::Logger(base::Channels::RUNTIME)
            ->warn("Test::Click: \"{}\" not tapped: {}{}", object ? object->Path() : "?", why,
                   hit ? " (\"" + hit->GetGameObject().Path() + "\")" : std::string());
        runtime.Step(dt);
        return false;
    }
    runtime.GetInput().Click(x, y);
    runtime.Step(dt);
    return true;
}

bool Test::Type(Runtime& runtime, std::string_view fieldPathOrName, std::string_view text, float dt) {
    GameObject* object = runtime.Find(fieldPathOrName);
    auto* field = object ? object->GetComponent<InputField>() : nullptr;
    // The order matters: the focus is read after Click has tapped and stepped. A missing object or
    // field returns without a step.
    if (!field || !Click(runtime, object, dt) || !field->IsFocused()) {
        base::Logger(base::Channels::RUNTIME)->warn("Test::Type: \"{}\" took no focus", fieldPathOrName);
        return false;
    }
    runtime.GetInput().TypeText(text);
    runtime.Step(dt);
    return true;
}

void Test::PressBack(Runtime& runtime, float dt) {
    runtime.GetInput().BackKey();
    runtime.Step(dt);
}

void Test::StepFrames(Runtime& runtime, int frames, float dt) {
    for (int i = 0; i < frames; ++i) runtime.Step(dt);
}

void Test::StepSeconds(Runtime& runtime, float seconds, float dt) {
    // Without forward steps the clock would not reach its target and the loop would not end.
    if (dt <= 0) return;
    // The small slack absorbs rounding: for one second from zero, a clock at 0.9999999 is done and
    // takes no extra frame.
    const double until = runtime.TimeExact() + double(seconds) - 1e-6;
    while (runtime.TimeExact() < until) runtime.Step(dt);
}

Label* Test::FindLabel(Runtime& runtime, std::string_view pathOrName) {
    GameObject* object = runtime.Find(pathOrName);
    return object ? object->GetComponent<Label>() : nullptr;
}

std::string Test::LabelText(Runtime& runtime, std::string_view pathOrName) {
    Label* label = FindLabel(runtime, pathOrName);
    // A missing label and an empty one look the same here; FindLabel tells them apart.
    return label ? label->Text() : std::string();
}

bool Test::IsShown(Runtime& runtime, std::string_view pathOrName) {
    GameObject* object = runtime.Find(pathOrName);
    return object && object->ActiveInHierarchy();
}

}  // namespace rt
