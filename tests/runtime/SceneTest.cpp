/*
 * Steps a runtime by hand to check scene switching, component lookup by tag, end-of-frame
 * callbacks, timekeeping and how a frame copes with exceptions from the code it calls. LoadScene
 * only places a request; the old scene is destroyed and the new one built at the end of the Step.
 * The Scenes fixture chains two scenes beside a persistent manager, and its components and
 * builders write to one shared event list, whose order is what gets compared. Manager::Get takes
 * no runtime, so its result depends on which runtime is alive at the time.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/IHttpClient.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"

namespace {

constexpr float Dt = 1.f / 60.f;

class Manager : public rt::Component {
public:
    // Null when there is no runtime, when the tagged object lacks the component or when that
    // object is being destroyed, so callers have to check.
    static Manager* Get() { return rt::TaggedComponent<Manager>("Manager"); }
    int value = 0;
};

class SceneMarker : public rt::Component {
public:
    explicit SceneMarker(std::vector<std::string>* events, std::string name)
        : m_events(events), m_name(std::move(name)) {}

protected:
    void Start() override { m_events->push_back(m_name + ".Start"); }
    void OnDestroy() override { m_events->push_back(m_name + ".OnDestroy"); }

private:
    std::vector<std::string>* m_events;
    std::string m_name;
};

// Switches scene from its Update, as a scene's own logic does.
class Switcher : public rt::Component {
public:
    explicit Switcher(std::string next) : m_next(std::move(next)) {}

protected:
    void Update() override {
        // The exchange empties m_next before LoadScene is entered, so the request is made once
        // even if Update runs again.
        if (!m_next.empty()) GetRuntime().LoadScene(std::exchange(m_next, {}));
    }

private:
    std::string m_next;
};

class Scenes : public testing::Test {
protected:
    Scenes() {
        // The builders keep a pointer to the fixture. That holds because the runtime storing them
        // is one of its members.
        runtime.RegisterScene("Scene_A", [this](rt::Runtime& r) {
            auto* scene = r.CreateObject("SceneA");
            scene->SetTag("Scene");
            scene->AddComponent<SceneMarker>(&events, "A");
            scene->AddComponent<Switcher>("Scene_B");
        });
        runtime.RegisterScene("Scene_B", [this](rt::Runtime& r) {
            // Looks for the old scene from inside the builder, so the event records whether it was
            // gone before the new one was built, not just afterwards.
            events.push_back("build B (A gone: " + std::string(r.Find("SceneA") ? "no" : "yes") + ")");
            auto* scene = r.CreateObject("SceneB");
            scene->SetTag("Scene");
            scene->AddComponent<SceneMarker>(&events, "B");
        });
        auto* manager = runtime.CreateObject("Manager");
        manager->SetTag("Manager");
        manager->AddComponent<Manager>()->value = 7;
        // Exempts the manager from scene loads. The object count of 2 in a test below relies on
        // it.
        runtime.DontDestroyOnLoad(manager);
    }
    std::vector<std::string> events;  // outlives the runtime, whose teardown still reports
    rt::Runtime runtime;
};

TEST_F(Scenes, LoadCompletesAfterTheFrameWithTheOldSceneGoneFirst) {
    ASSERT_TRUE(runtime.LoadScene("Scene_A"));
    EXPECT_EQ(runtime.CurrentSceneName(), "");
    runtime.Step(Dt);  // builds A at the end of the frame
    EXPECT_EQ(runtime.CurrentSceneName(), "Scene_A");
    // A was built at the end of that frame, so its Start has to wait for the next one.
    EXPECT_TRUE(events.empty());
    runtime.Step(Dt);  // A starts, asks for B: still A during this frame
    EXPECT_EQ(runtime.CurrentSceneName(), "Scene_B");
    runtime.Step(Dt);
    EXPECT_EQ(events,
              (std::vector<std::string>{"A.Start", "A.OnDestroy", "build B (A gone: yes)", "B.Start"}));
    // Both scenes carry the same tag, so getting SceneB also shows that the destroyed one has left
    // the tag lookup.
    EXPECT_EQ(runtime.FindWithTag("Scene")->Name(), "SceneB");
}

TEST_F(Scenes, PersistentObjectsSurviveSceneLoads) {
    runtime.LoadScene("Scene_A");
    // One frame to build A, one in which A asks for B and is replaced, and one for B to run.
    for (int i = 0; i < 3; ++i) runtime.Step(Dt);
    ASSERT_EQ(runtime.CurrentSceneName(), "Scene_B");
    ASSERT_NE(Manager::Get(), nullptr);
    EXPECT_EQ(Manager::Get()->value, 7);
    EXPECT_EQ(runtime.ObjectCount(), 2u);  // the manager and scene B
}

TEST_F(Scenes, UnknownSceneIsRefusedAndNothingChanges) {
    runtime.LoadScene("Scene_A");
    // Just one Step: A exists, but its Switcher hasn't updated yet, so no request for B can blur
    // the pending check below.
    runtime.Step(Dt);
    EXPECT_FALSE(runtime.LoadScene("Scene_Nowhere"));
    EXPECT_FALSE(runtime.IsSceneLoadPending());
    EXPECT_EQ(runtime.CurrentSceneName(), "Scene_A");
}

TEST_F(Scenes, CachedGetFindsTheNewObjectAfterTheOldOneWasDestroyed) {
    // This first call gives the lookup something to cache, which must not be returned once the
    // object is destroyed.
    Manager* first = Manager::Get();
    ASSERT_NE(first, nullptr);
    runtime.Destroy(&first->GetGameObject());
    EXPECT_EQ(Manager::Get(), nullptr);  // being destroyed: no longer handed out
    runtime.Step(Dt);
    // The name differs from the first manager's, as the lookup goes by tag alone.
    auto* replacement = runtime.CreateObject("Manager2");
    replacement->SetTag("Manager");
    replacement->AddComponent<Manager>()->value = 9;
    ASSERT_NE(Manager::Get(), nullptr);
    EXPECT_EQ(Manager::Get()->value, 9);
}

TEST(TaggedGet, LooksAgainInANewRuntime) {
    int seen = 0;
    for (int value : {1, 2}) {
        rt::Runtime runtime;
        auto* o = runtime.CreateObject("Manager");
        o->SetTag("Manager");
        o->AddComponent<Manager>()->value = value;
        ASSERT_NE(Manager::Get(), nullptr);
        // Packs both results into one number: 1, then 1 * 10 + 2 = 12. A stale component from the
        // first pass can't produce that, even if the second runtime sits at the same address.
        seen = seen * 10 + Manager::Get()->value;
    }
    EXPECT_EQ(seen, 12);
    EXPECT_EQ(Manager::Get(), nullptr);  // no runtime left
}

TEST(TaggedGet, ReturnsNullWithoutTheComponent) {
    rt::Runtime runtime;
    runtime.CreateObject("Manager")->SetTag("Manager");
    EXPECT_EQ(Manager::Get(), nullptr);
}

TEST(Runtime, EndOfFrameCallbacksRunOnceAfterLateUpdate) {
    rt::Runtime runtime;
    int calls = 0;
    runtime.RunAtEndOfFrame([&] {
        ++calls;
        // If this ran in the frame that queued it, the first check would see 11 instead of 1. The
        // last check shows that neither callback stays queued after it has run.
        runtime.RunAtEndOfFrame([&] { calls += 10; });  // queued from there: the next frame
    });
    runtime.Step(Dt);
    EXPECT_EQ(calls, 1);
    runtime.Step(Dt);
    EXPECT_EQ(calls, 11);
    runtime.Step(Dt);
    EXPECT_EQ(calls, 11);
}

TEST(Runtime, TimeIsTheSumOfTheSteps) {
    rt::Runtime runtime;
    // 0.25 has an exact float value, so six steps add up to 1.5 without rounding.
    for (int i = 0; i < 6; ++i) runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(runtime.Time(), 1.5f);
    EXPECT_FLOAT_EQ(runtime.DeltaTime(), 0.25f);
    EXPECT_EQ(runtime.FrameCount(), 6u);
}

}  // namespace

namespace {

// Thrown as something that is not a std::exception, as foreign code may.
struct NotAnException {};

class ThrowingHttp : public rt::IHttpClient {
public:
    std::shared_ptr<rt::HttpTransfer> Get(const std::string&, const rt::HttpHeaders&, double) override {
        return nullptr;
    }
    void Poll() override {
        // The count drops before the throw, so only the first poll fails and the second frame can
        // show that the runtime carried on.
        if (m_throws-- > 0) throw NotAnException{};
    }
    int m_throws = 1;
};

enum class Boundary { HttpPoll, EndOfFrame, SceneBuilder };

class ThrowAtBoundary : public testing::TestWithParam<Boundary> {};

TEST_P(ThrowAtBoundary, IsLoggedAndTheNextFrameRuns) {
    rt::Services services;
    if (GetParam() == Boundary::HttpPoll) services.http = std::make_unique<ThrowingHttp>();
    rt::Runtime runtime(std::move(services));
    if (GetParam() == Boundary::EndOfFrame) runtime.RunAtEndOfFrame([] { throw NotAnException{}; });
    if (GetParam() == Boundary::SceneBuilder) {
        runtime.RegisterScene("Scene_Throws", [](rt::Runtime& r) {
            // Throws after creating an object, so the load fails with the scene half built rather
            // than empty.
            r.CreateObject("Built");
            throw NotAnException{};
        });
        ASSERT_TRUE(runtime.LoadScene("Scene_Throws"));
    }
    // A handler for std::exception alone would let this one through and out of Step.
    EXPECT_NO_THROW(runtime.Step(Dt));
    int later = 0;
    // Queued after the failure, so it shows that a throwing callback doesn't block later ones. The
    // frame count of 2 shows that the failed frame still counted.
    runtime.RunAtEndOfFrame([&] { ++later; });
    EXPECT_NO_THROW(runtime.Step(Dt));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(runtime.FrameCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ThrowAtBoundary,
                         testing::Values(Boundary::HttpPoll, Boundary::EndOfFrame, Boundary::SceneBuilder));

}  // namespace
