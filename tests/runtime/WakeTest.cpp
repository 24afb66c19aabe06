// What an idle window may sleep for: Runtime::NextWake after a frame, by what is going on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "runtime/Routine.h"
#include "runtime/Runtime.h"
#include "runtime/TweenAlpha.h"
#include "runtime/services/ServiceFactory.h"

namespace {

// Passed to NextWake as the longest sleep, and returned unchanged when nothing asks for an earlier
// wake.
constexpr double None = 1000;
constexpr float Dt = 1.f / 60.f;

class Host : public rt::Component {};

rt::Routine WaitSeconds(float s) {
    co_await rt::Seconds{s};
}
// The routine keeps the pointer while it is suspended, so the flag must outlive it; that is why
// g_never has static storage.
rt::Routine WaitForever(const bool* flag) {
    co_await rt::Until{[flag] { return *flag; }};
}
rt::Routine EveryFrame() {
    for (;;) co_await rt::NextFrame{};
}

struct WakeCase {
    const char* name;
    std::function<void(rt::Runtime&, Host&)> setUp;
    double low, high;  // NextWake lies in [low, high]
};

class Wake : public testing::TestWithParam<WakeCase> {};

// The first step gets the component's start out of the way. The case then sets up its activity
// between frames, and the second step lets it take effect before the wake time is read.
TEST_P(Wake, AfterAFrame) {
    rt::Runtime runtime(rt::MakeTestServices());
    Host* host = runtime.CreateObject("Host")->AddComponent<Host>();
    runtime.Step(Dt);  // the new component's start
    GetParam().setUp(runtime, *host);
    runtime.Step(Dt);
    const double wake = runtime.NextWake(None);
    EXPECT_GE(wake, GetParam().low);
    EXPECT_LE(wake, GetParam().high);
}

const bool g_never = false;

// Ranges allow for the frame already spent: a 2 s timer may be down to 1.983 s and a 0.5 s request
// to 0.483 s. A condition has no known time, so it is checked again at short intervals. Zero means
// that the next frame is wanted at once.
INSTANTIATE_TEST_SUITE_P(
    Idle, Wake,
    testing::Values(
        WakeCase{"Nothing", [](rt::Runtime&, Host&) {}, None, None},
        WakeCase{"ATimer", [](rt::Runtime&, Host& h) { h.StartRoutine(WaitSeconds(2.f)); }, 1.9, 2.0},
        WakeCase{"ACondition", [](rt::Runtime&, Host& h) { h.StartRoutine(WaitForever(&g_never)); }, 0.01,
                 0.2},
        WakeCase{"AFrameWait", [](rt::Runtime&, Host& h) { h.StartRoutine(EveryFrame()); }, 0, 0},
        WakeCase{"AFade",
                 [](rt::Runtime&, Host& h) {
                     h.GetGameObject().AddComponent<rt::TweenAlpha>(1.f, 0.f, 1.f)->PlayForward();
                 },
                 0, 0},
        WakeCase{"AGlow",
                 [](rt::Runtime&, Host& h) {
                     auto* t = h.GetGameObject().AddComponent<rt::TweenAlpha>(1.f, 0.f, 1.f);
                     // A repeating tween may run at a reduced rate, so its wake lies within one
                     // LoopFrameSeconds, unlike the single fade, which wants each frame.
                     t->SetStyle(rt::Tweener::Style::PingPong);
                     t->PlayForward();
                 },
                 rt::Tweener::LoopFrameSeconds * 0.5, rt::Tweener::LoopFrameSeconds},
        WakeCase{"ARequest", [](rt::Runtime& r, Host&) { r.WakeIn(0.5); }, 0.45, 0.5},
        WakeCase{"InputWaiting", [](rt::Runtime& r, Host&) { r.GetInput().PressKey(rt::Key::Space); }, None,
                 None},
        WakeCase{"ASceneLoad",
                 [](rt::Runtime& r, Host&) {
                     // The load is requested before the second step, which completes it, so
                     // nothing is left to wake for.
                     r.RegisterScene("Next", [](rt::Runtime&) {});
                     r.LoadScene("Next");
                 },
                 None, None}),
    [](const testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST(WakeRequests, AreServedByTheFrameTheyAskForAndInputWakesAtOnce) {
    rt::Runtime runtime(rt::MakeTestServices());
    runtime.Step(Dt);
    runtime.WakeIn(0);
    EXPECT_EQ(runtime.NextWake(None), 0);
    // This frame uses up the request, so the wake time returns to the full limit.
    runtime.Step(Dt);
    EXPECT_EQ(runtime.NextWake(None), None);
    // Input that no frame has taken in yet asks for an immediate wake.
    runtime.GetInput().PressKey(rt::Key::Tab);
    EXPECT_EQ(runtime.NextWake(None), 0);
    runtime.Step(Dt);
    EXPECT_TRUE(runtime.GetInput().KeyDownThisFrame(rt::Key::Tab));
    // The key press counts as new for one frame, so a second step clears it.
    runtime.Step(Dt);
    EXPECT_FALSE(runtime.GetInput().KeyDownThisFrame(rt::Key::Tab));
}

}  // namespace
