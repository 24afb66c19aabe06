/*
 * Steps a runtime by hand and checks in which frame, and at which point of it, a coroutine resumes
 * after each kind of wait, and what ends one early. The coroutines are started through a component
 * and report by writing to references or pointers to locals of the test, so those locals have to
 * outlive the routine. Frame numbers come from FrameCount, which is 1 during the first Step. Where
 * a routine should be over, the count of live routines is expected to be back at zero as well.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"

namespace {

using Events = std::vector<std::string>;

class Host : public rt::Component {};

struct SecondsCase {
    float dt;
    float wait;
    std::uint64_t resumeFrame;  // counted from the frame the wait began in
};

class SecondsWait : public testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsWait, ResumesInTheFirstFrameThatReachesTheTarget) {
    const auto [dt, wait, resumeFrame] = GetParam();
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("host")->AddComponent<Host>();
    // Zero in resumed means "not yet". That is unambiguous because the Step below has already
    // moved the frame count to 1 before the wait begins.
    std::uint64_t began = 0, resumed = 0;
    runtime.Step(dt);  // the wait begins inside a frame, as game code does it
    // Captures nothing on purpose: parameters are kept in the coroutine frame, while captures
    // would live in this temporary closure, which is gone before the first resume.
    host->StartRoutine([](rt::Runtime& r, float w, std::uint64_t& b, std::uint64_t& e) -> rt::Routine {
        b = r.FrameCount();
        co_await rt::Seconds{w};
        e = r.FrameCount();
    }(runtime, wait, began, resumed));
    // The cap keeps a wait that never resumes from hanging the test. resumed then stays 0, and the
    // unsigned 0 - 1 below wraps to a huge number that matches no case.
    for (int i = 0; i < 1000 && resumed == 0; ++i) runtime.Step(dt);
    EXPECT_EQ(resumed - began, resumeFrame);
}

// With steps of 0.1 s, a wait of 0.55 s has only reached 0.5 s after five frames, so it takes six.
// Zero, negative and NaN waits still cost one frame. As 1/60 has no exact float value, the 30 and
// 120 cases also fail if rounding error adds a frame.
INSTANTIATE_TEST_SUITE_P(Runtime, SecondsWait,
                         testing::Values(SecondsCase{1.f / 60.f, 0.5f, 30}, SecondsCase{1.f / 10.f, 0.5f, 5},
                                         SecondsCase{1.f / 10.f, 0.55f, 6}, SecondsCase{1.f / 60.f, 2.f, 120},
                                         SecondsCase{1.f / 60.f, 0.f, 1}, SecondsCase{1.f / 60.f, -3.f, 1},
                                         SecondsCase{1.f / 60.f, std::nanf(""), 1}));

// Records where in the frame each wait resumes.
class Probe : public rt::Component {
public:
    explicit Probe(Events* events) : m_events(events) {}
    Events* m_events;

protected:
    void Update() override { m_events->push_back("Update" + std::to_string(GetRuntime().FrameCount())); }
    void LateUpdate() override { m_events->push_back("Late" + std::to_string(GetRuntime().FrameCount())); }
};

rt::Routine Waits(rt::Runtime& r, Events& e) {
    e.push_back("begin");
    co_await rt::EndOfFrame{};
    e.push_back("eof" + std::to_string(r.FrameCount()));
    // Asked for at the end of frame 1, this resumes in frame 2 between Update and LateUpdate, as
    // the expected list in the test shows.
    co_await rt::NextFrame{};
    e.push_back("next" + std::to_string(r.FrameCount()));
    co_await rt::EndOfFrame{};
    e.push_back("eof" + std::to_string(r.FrameCount()));
    // Awaited while the end of frame 2 is being handled, so it has to wait for frame 3. Resuming
    // within the same pass would record eof2 twice.
    co_await rt::EndOfFrame{};
    e.push_back("eof" + std::to_string(r.FrameCount()));
}

TEST(Routine, StartsAtOnceAndResumesAtTheRightPlaceInTheFrame) {
    Events events;  // outlives the runtime, whose teardown still reports
    rt::Runtime runtime;
    auto* probe = runtime.CreateObject("p")->AddComponent<Probe>(&events);
    // The body runs up to its first await inside this call, which is why "begin" comes before
    // Update1.
    probe->StartRoutine(Waits(runtime, events));
    for (int i = 0; i < 3; ++i) runtime.Step(0.1f);
    EXPECT_EQ(events, (Events{"begin", "Update1", "Late1", "eof1", "Update2", "next2", "Late2", "eof2",
                              "Update3", "Late3", "eof3"}));
}

rt::Routine Child(Events& e, int n) {
    e.push_back("child" + std::to_string(n));
    co_await rt::NextFrame{};
    e.push_back("child" + std::to_string(n) + " done");
}

// Awaiting a routine runs it to its end before going on here. The second child starts in the same
// Step in which the first one finishes, so two frames are enough for both.
rt::Routine Parent(Events& e) {
    co_await Child(e, 1);
    co_await Child(e, 2);
    e.push_back("parent done");
}

TEST(Routine, NestedRoutinesRunToTheirEndBeforeTheCaller) {
    Events events;  // outlives the runtime, whose teardown still reports
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("h")->AddComponent<Host>();
    const auto handle = host->StartRoutine(Parent(events));
    // Starting the parent also starts the first child at once, before any Step.
    EXPECT_EQ(events, Events{"child1"});
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(events, (Events{"child1", "child1 done", "child2", "child2 done", "parent done"}));
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

// Never ends by itself, so only a stop from outside can bring the routine count to zero. It ticks
// once when started and once in each frame it is resumed.
rt::Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await rt::NextFrame{};
    }
}

struct StopCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture and take all they need
    // as arguments.
    void (*stop)(rt::Runtime&, Host&, rt::RoutineHandle);
    int extraTicksAllowed;  // ticks after the stop call: a destroy lasts until the end of the frame
};

class StoppingTheOwner : public testing::TestWithParam<StopCase> {};

TEST_P(StoppingTheOwner, StopsItsRoutines) {
    rt::Runtime runtime;
    auto* object = runtime.CreateObject("o");
    auto* host = object->AddComponent<Host>();
    int ticks = 0;
    const auto handle = host->StartRoutine(Ticker(ticks));
    runtime.Step(0.1f);
    // One tick from the start and one from the Step.
    ASSERT_EQ(ticks, 2);
    GetParam().stop(runtime, *host, handle);
    for (int i = 0; i < 3; ++i) runtime.Step(0.1f);
    // An upper bound, since a destroyed owner may or may not get its last tick. A routine left
    // running would reach 5 after these three frames.
    EXPECT_LE(ticks, 2 + GetParam().extraTicksAllowed);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, StoppingTheOwner,
    testing::Values(
        StopCase{"StopRoutine", [](rt::Runtime&, Host& h, rt::RoutineHandle r) { h.StopRoutine(r); }, 0},
        StopCase{"StopAllRoutines", [](rt::Runtime&, Host& h, rt::RoutineHandle) { h.StopAllRoutines(); }, 0},
        StopCase{"DestroyingTheObject",
                 [](rt::Runtime& r, Host& h, rt::RoutineHandle) { r.Destroy(&h.GetGameObject()); }, 1},
        StopCase{"DestroyingTheComponent", [](rt::Runtime& r, Host& h, rt::RoutineHandle) { r.Destroy(&h); },
                 1},
        StopCase{"DeactivatingAnAncestor",
                 [](rt::Runtime& r, Host& h, rt::RoutineHandle) {
                     // Only the new parent is switched off, never the host's own object, so the
                     // routine has to end through the inherited state.
                     auto* parent = r.CreateObject("parent");
                     h.GetGameObject().SetParent(parent);
                     parent->SetActive(false);
                 },
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, DisablingOnlyTheComponentKeepsItRunning) {
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("o")->AddComponent<Host>();
    int ticks = 0;
    host->StartRoutine(Ticker(ticks));
    // Routines depend on the object being active, not on the component being enabled: the tick in
    // the Step below still comes, giving 2.
    host->SetEnabled(false);
    runtime.Step(0.1f);
    EXPECT_EQ(ticks, 2);
}

TEST(Routine, InactiveObjectDoesNotStartOne) {
    rt::Runtime runtime;
    auto* object = runtime.CreateObject("o");
    auto* host = object->AddComponent<Host>();
    object->SetActive(false);
    int ticks = 0;
    // Calling Ticker only creates the coroutine. As ticks stays 0, a refused start doesn't run
    // even the part before the first await.
    EXPECT_FALSE(host->StartRoutine(Ticker(ticks)));
    EXPECT_EQ(ticks, 0);
}

// Takes the handle by reference because it doesn't exist yet when the coroutine is created. The
// first await gives the caller time to store it before it is read.
rt::Routine StopsItself(Host& host, rt::RoutineHandle& self, int& after) {
    co_await rt::NextFrame{};
    // The coroutine is running here, and its frame may only be destroyed while suspended, so the
    // stop must not free it on the spot. The next await is where it ends for good.
    host.StopRoutine(self);
    co_await rt::NextFrame{};
    ++after;
}

TEST(Routine, MayStopItselfWhileRunning) {
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("o")->AddComponent<Host>();
    rt::RoutineHandle self;
    int after = 0;
    self = host->StartRoutine(StopsItself(*host, self, after));
    for (int i = 0; i < 3; ++i) runtime.Step(0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST(Routine, UntilGoesOnWhenThePredicateHolds) {
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("o")->AddComponent<Host>();
    bool flag = false;
    int done = 0;
    host->StartRoutine([](bool& f, int& d) -> rt::Routine {
        // The predicate refers to the test's flag, so it sees the change made between two Steps.
        co_await rt::Until{[&f] { return f; }};
        ++d;
        co_await rt::Until{[] { return true; }};  // already true: no frame lost
        ++d;
    }(flag, done));
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(done, 0);
    flag = true;
    runtime.Step(0.1f);
    // Both increments happen in one Step: the first wait sees the flag, and the second finds its
    // predicate true and doesn't suspend until a later frame.
    EXPECT_EQ(done, 2);
}

// A transfer finished by hand: the test fills in the response and sets done. Abort also counts as
// finished, so IsDone turns true with whatever response is there.
class FakeTransfer : public rt::HttpTransfer {
public:
    bool done = false;
    rt::HttpResponse response;
    bool IsDone() const override { return done; }
    const rt::HttpResponse& Response() const override { return response; }
    rt::Picture DecodePicture() const override { return {}; }
    void Abort() override { done = true; }
};

TEST(Routine, AwaitsAnHttpTransfer) {
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("o")->AddComponent<Host>();
    auto transfer = std::make_shared<FakeTransfer>();
    std::string body;
    // Takes the pointer by value, so the coroutine frame shares ownership of the transfer for as
    // long as it waits.
    host->StartRoutine([](std::shared_ptr<rt::HttpTransfer> t, std::string& out) -> rt::Routine {
        co_await t;
        out = t->Response().text;
    }(transfer, body));
    runtime.Step(0.1f);
    EXPECT_EQ(body, "");
    transfer->response.text = "ok";
    transfer->done = true;
    runtime.Step(0.1f);
    EXPECT_EQ(body, "ok");
}

rt::Routine Throws(int& reached) {
    co_await rt::NextFrame{};
    throw std::runtime_error("bad");
    ++reached;  // never
}

// The exception comes out of this co_await, so the increment after it is skipped too and reached
// stays 0.
rt::Routine AwaitsThrower(int& reached) {
    co_await Throws(reached);
    ++reached;
}

TEST(Routine, AnExceptionEndsTheRoutineAndItsCallersWithoutLeavingStep) {
    rt::Runtime runtime;
    auto* host = runtime.CreateObject("o")->AddComponent<Host>();
    int reached = 0;
    host->StartRoutine(AwaitsThrower(reached));
    // This Step resumes the inner routine, which throws. The exception passes through the awaiting
    // caller but must not come out of Step.
    EXPECT_NO_THROW(runtime.Step(0.1f));
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

}  // namespace

namespace {

class CountingHttp : public rt::IHttpClient {
public:
    // The counter belongs to the test because the client itself is moved into the runtime. It must
    // outlive that runtime.
    explicit CountingHttp(int* polls) : m_polls(polls) {}
    std::shared_ptr<rt::HttpTransfer> Get(const std::string&, const rt::HttpHeaders&, double) override {
        return std::make_shared<FakeTransfer>();
    }
    void Poll() override { ++*m_polls; }

private:
    int* m_polls;
};

TEST(Runtime, PollsTheHttpClientOncePerFrame) {
    int polls = 0;
    rt::Services services;
    services.http = std::make_unique<CountingHttp>(&polls);
    rt::Runtime runtime(std::move(services));
    for (int i = 0; i < 4; ++i) runtime.Step(0.1f);
    EXPECT_EQ(polls, 4);
}

}  // namespace
