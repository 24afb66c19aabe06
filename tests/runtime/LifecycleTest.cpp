/*
 * Runs small scripts against a runtime and compares the order of component callbacks with a
 * written-out list. Recorder components push "name.Event" strings into a shared Events vector,
 * while the script creates, toggles or destroys objects, calls Step to run frames and may push
 * markers of its own, such as "-" or an object count. Clearing the vector inside a script drops
 * the set-up callbacks, so the wanted list covers what follows. The separate GameObject tests
 * check lookup, parenting, transforms and destruction without such a table.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Runtime.h"

namespace {

using Events = std::vector<std::string>;
constexpr float Dt = 1.f / 60.f;

// Writes each callback as "name.Event" and runs an optional hook on Update.
class Recorder : public rt::Component {
public:
    // The events vector is borrowed, so it must outlive the component. Without a hook, onUpdate
    // stays an empty function.
    Recorder(Events* events, std::string name, std::function<void(Recorder&)> onUpdate = {})
        : m_events(events), m_name(std::move(name)), m_onUpdate(std::move(onUpdate)) {}

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        Log("Update");
        // The hook runs after the log entry, so "Update" comes before whatever the hook causes.
        // Calling an empty std::function would throw, hence the test.
        if (m_onUpdate) m_onUpdate(*this);
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) { m_events->push_back(m_name + "." + what); }
    Events* m_events;
    std::string m_name;
    std::function<void(Recorder&)> m_onUpdate;
};

// One scripted scenario: script acts on a new runtime and want is the exact event list it must
// leave, markers included.
struct LifecycleCase {
    const char* name;
    std::function<void(rt::Runtime&, Events&)> script;
    Events want;
};

class Lifecycle : public testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, CallsComponentsInEngineOrder) {
    Events events;  // outlives the runtime, whose teardown still reports
    rt::Runtime runtime;
    GetParam().script(runtime, events);
    // Compared while the runtime is still alive, so callbacks from its teardown come too late to
    // be in the list.
    EXPECT_EQ(events, GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, Lifecycle,
    testing::Values(
        LifecycleCase{"AddedToActiveObject",
                      [](rt::Runtime& r, Events& e) {
                          // Awake and OnEnable run inside AddComponent, ahead of the "-" marker.
                          // Start waits for the first frame and does not come again in the second.
                          r.CreateObject("a")->AddComponent<Recorder>(&e, "a");
                          e.push_back("-");
                          r.Step(Dt);
                          r.Step(Dt);
                      },
                      {"a.Awake", "a.OnEnable", "-", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                       "a.LateUpdate"}},
        LifecycleCase{"AddedToInactiveObjectWaitsForActivation",
                      [](rt::Runtime& r, Events& e) {
                          auto* o = r.CreateObject("a");
                          o->SetActive(false);
                          // On an inactive object nothing is called, not even Awake, and the Step
                          // before the marker adds no events. Activation then brings the whole
                          // sequence.
                          o->AddComponent<Recorder>(&e, "a");
                          r.Step(Dt);
                          e.push_back("-");
                          o->SetActive(true);
                          r.Step(Dt);
                      },
                      {"-", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        LifecycleCase{"DeactivatedAndReactivatedStartsOnce",
                      [](rt::Runtime& r, Events& e) {
                          auto* o = r.CreateObject("a");
                          o->AddComponent<Recorder>(&e, "a");
                          r.Step(Dt);
                          // Start has already run in the first frame and is cleared away here. The
                          // frame spent inactive adds nothing, and coming back calls OnEnable but
                          // neither Awake nor Start.
                          e.clear();
                          o->SetActive(false);
                          r.Step(Dt);
                          o->SetActive(true);
                          r.Step(Dt);
                      },
                      {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}},
        LifecycleCase{"ParentDeactivationReachesChildren",
                      [](rt::Runtime& r, Events& e) {
                          auto* parent = r.CreateObject("p");
                          auto* child = r.CreateObject("c", parent);
                          child->AddComponent<Recorder>(&e, "c");
                          e.clear();
                          parent->SetActive(false);
                          r.Step(Dt);
                          // The child's own flag stays on while its parent turns it off in the
                          // hierarchy. Pushing the result into the list lets the one comparison
                          // check it: a wrong state shows up as "?".
                          e.push_back(child->ActiveSelf() && !child->ActiveInHierarchy() ? "inactive" : "?");
                          parent->SetActive(true);
                      },
                      {"c.OnDisable", "inactive", "c.OnEnable"}},
        LifecycleCase{"DisabledComponentIsAwokenButNotEnabled",
                      [](rt::Runtime& r, Events& e) {
                          auto* o = r.CreateObject("a");
                          o->SetActive(false);
                          auto* c = o->AddComponent<Recorder>(&e, "a");
                          // Disabled before its first activation, the component gets Awake from
                          // SetActive(true) but no OnEnable, and the next Step does not start it.
                          // Enabling it later brings OnEnable, then Start in the following frame.
                          c->SetEnabled(false);
                          o->SetActive(true);
                          r.Step(Dt);
                          c->SetEnabled(true);
                          r.Step(Dt);
                      },
                      {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        LifecycleCase{
            "DestroyedDuringUpdateGoesAtTheEndOfTheFrame",
            [](rt::Runtime& r, Events& e) {
                auto* a = r.CreateObject("a");
                // The hook destroys its own object in the middle of Update. The object is only
                // marked: "b" still gets its Update, "a" misses LateUpdate, and OnDisable and
                // OnDestroy follow before Step returns, so the count is already 1.
                a->AddComponent<Recorder>(
                    &e, "a", [](Recorder& self) { self.GetRuntime().Destroy(&self.GetGameObject()); });
                r.CreateObject("b")->AddComponent<Recorder>(&e, "b");
                r.Step(Dt);
                e.push_back(std::to_string(r.ObjectCount()));
                r.Step(Dt);
            },
            {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update",
             "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "1", "b.Update", "b.LateUpdate"}},
        LifecycleCase{"CreatedDuringAFrameUpdatesFromTheNext",
                      [](rt::Runtime& r, Events& e) {
                          bool made = false;
                          // made is captured by value in a mutable lambda, so the flag lives
                          // inside the recorder's hook and keeps its value between frames. A
                          // reference would dangle once the script returns.
                          r.CreateObject("a")->AddComponent<Recorder>(
                              &e, "a", [&e, made](Recorder& self) mutable {
                                  // Without this guard every frame would create one more "b".
                                  if (made) return;
                                  made = true;
                                  self.GetRuntime().CreateObject("b")->AddComponent<Recorder>(&e, "b");
                              });
                          r.Step(Dt);
                          // Drops the first frame, including Awake and OnEnable of "b". That
                          // b.Start appears in the second frame shows that "b" was not started in
                          // the frame that created it.
                          e.clear();
                          r.Step(Dt);
                      },
                      {"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}},
        LifecycleCase{"ChildrenGoWithTheirParent",
                      [](rt::Runtime& r, Events& e) {
                          auto* p = r.CreateObject("p");
                          r.CreateObject("c", p)->AddComponent<Recorder>(&e, "c");
                          e.clear();
                          r.Destroy(p);
                          // Destroy only marks, so parent and child are both still counted. The
                          // next Step deletes them without a Start or Update for the child.
                          e.push_back(std::to_string(r.ObjectCount()));
                          r.Step(Dt);
                          e.push_back(std::to_string(r.ObjectCount()));
                      },
                      {"2", "c.OnDisable", "c.OnDestroy", "0"}},
        LifecycleCase{"DestroyingOneComponentKeepsTheObject",
                      [](rt::Runtime& r, Events& e) {
                          auto* o = r.CreateObject("o");
                          auto* a = o->AddComponent<Recorder>(&e, "a");
                          o->AddComponent<Recorder>(&e, "b");
                          e.clear();
                          // "a" is marked before its first frame, so it gets no Start or Update,
                          // just its farewell at the end of the frame. "b" runs the frame normally
                          // and is the one component left.
                          r.Destroy(a);
                          r.Step(Dt);
                          e.push_back(std::to_string(o->Components().size()));
                      },
                      {"b.Start", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "1"}},
        LifecycleCase{"NeverActiveObjectIsNotAwokenOrDestroyed",
                      [](rt::Runtime& r, Events& e) {
                          auto* o = r.CreateObject("o");
                          o->SetActive(false);
                          // The component never got Awake, so it gets no OnDestroy to match: the
                          // wanted list is empty.
                          o->AddComponent<Recorder>(&e, "a");
                          r.Destroy(o);
                          r.Step(Dt);
                      },
                      {}},
        LifecycleCase{"RuntimeTeardownDestroysEverything",
                      [](rt::Runtime& r, Events& e) {
                          // A second runtime is torn down inside the script so that its callbacks
                          // arrive before the comparison. It has run no frame, so there is no
                          // Start.
                          auto inner = std::make_unique<rt::Runtime>();
                          inner->CreateObject("o")->AddComponent<Recorder>(&e, "a");
                          inner.reset();
                          // The outer runtime must still be able to run a frame after the inner
                          // one is gone.
                          r.Step(Dt);
                      },
                      {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Find on an object follows a path from its direct children, while FindDeep looks for a name at
// greater depth. The runtime's Find accepts a full path from a root as well as a bare name further
// down.
TEST(GameObject, FindsChildrenByPathAndComponentsBelow) {
    Events events;  // outlives the runtime, whose teardown still reports
    rt::Runtime runtime;
    auto* root = runtime.CreateObject("Popup");
    auto* body = runtime.CreateObject("Body", root);
    auto* ok = runtime.CreateObject("Btn_Ok", body);
    ok->AddComponent<Recorder>(&events, "ok");
    EXPECT_EQ(root->Find("Body/Btn_Ok"), ok);
    EXPECT_EQ(root->Find("Btn_Ok"), nullptr);
    EXPECT_EQ(root->FindDeep("Btn_Ok"), ok);
    EXPECT_EQ(runtime.Find("Popup/Body/Btn_Ok"), ok);
    EXPECT_EQ(runtime.Find("Btn_Ok"), ok);
    EXPECT_EQ(ok->Path(), "Popup/Body/Btn_Ok");
    EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
    // Switching off the object in between makes "Btn_Ok" inactive through the hierarchy. Component
    // searches then skip it unless true is passed to include inactive ones.
    body->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(runtime.FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(runtime.FindObjectsOfType<Recorder>(true).size(), 1u);
}

// Either call would close a loop with no way up to a root. SetParent answers false and leaves the
// tree as it was, with "a" as the single root.
TEST(GameObject, RefusesToBecomeItsOwnAncestor) {
    rt::Runtime runtime;
    auto* a = runtime.CreateObject("a");
    auto* b = runtime.CreateObject("b", a);
    EXPECT_FALSE(a->SetParent(b));
    EXPECT_FALSE(a->SetParent(a));
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(runtime.Roots().size(), 1u);
}

TEST(GameObject, ComposesWorldTransformsAndKeepsWorldPositionOnReparent) {
    rt::Runtime runtime;
    auto* parent = runtime.CreateObject("p");
    parent->SetLocalPosition(100, 50);
    parent->SetLocalScale(2);
    parent->SetLocalRotation(90);
    auto* child = runtime.CreateObject("c", parent);
    child->SetLocalPosition(10, 0);
    // From the child outwards: (10, 0) times scale 2 is (20, 0), turned by 90 degrees is (0, 20),
    // and the parent's position adds up to (100, 70).
    const rt::Vec3 world = child->WorldPosition();
    EXPECT_NEAR(world.x, 100, 1e-3);  // rotated 90 degrees clockwise: +x becomes +y
    EXPECT_NEAR(world.y, 70, 1e-3);
    EXPECT_NEAR(child->WorldScale().x, 2, 1e-4);
    // Passing true keeps the world placement. With no parent, local and world are the same, so the
    // local values become the world values worked out above.
    ASSERT_TRUE(child->SetParent(nullptr, true));
    EXPECT_NEAR(child->LocalPosition().x, 100, 1e-3);
    EXPECT_NEAR(child->LocalPosition().y, 70, 1e-3);
    EXPECT_NEAR(child->LocalRotation(), 90, 1e-3);
    child->SetSize(20, 10);
    child->SetParent(parent, true);
    const rt::Rect rect = child->ScreenRect();
    // The centre lies at 360 + 100 on screen, and a width of 20 at scale 2 is 40, so the left edge
    // is 20 less than the centre. The quarter turn does not swap width and height in this
    // rectangle.
    EXPECT_NEAR(rect.x, 360 + 100 - 20, 1e-2);
    EXPECT_NEAR(rect.w, 40, 1e-2);
}

}  // namespace

namespace {

// Adds to its own dying object from OnDestroy, as careless teardown code might.
class Regrower : public rt::Component {
protected:
    void OnDestroy() override {
        auto* child = GetRuntime().CreateObject("late", &GetGameObject());
        // The additions are Regrowers too, so a teardown that called OnDestroy on each newcomer
        // would go on adding objects without end.
        child->AddComponent<Regrower>();
        GetGameObject().AddComponent<Regrower>();
    }
};

TEST(GameObject, ThingsAddedToADyingObjectGoWithIt) {
    rt::Runtime runtime;
    auto* o = runtime.CreateObject("o");
    o->AddComponent<Regrower>();
    runtime.Destroy(o);
    runtime.Step(1.f / 60.f);
    // The late child and the late component must go in the same Step as the object they were added
    // to.
    EXPECT_EQ(runtime.ObjectCount(), 0u);
    runtime.Step(1.f / 60.f);  // nothing left pointing at the deleted object
}

// Destruction spreads at the moment of reparenting: "other" already counts as destroyed before any
// frame runs, and one Step then deletes both objects.
TEST(GameObject, ReparentingUnderADestroyedObjectDestroysIt) {
    rt::Runtime runtime;
    auto* doomed = runtime.CreateObject("doomed");
    auto* other = runtime.CreateObject("other");
    runtime.Destroy(doomed);
    other->SetParent(doomed);
    EXPECT_TRUE(other->IsDestroyed());
    runtime.Step(1.f / 60.f);
    EXPECT_EQ(runtime.ObjectCount(), 0u);
}

}  // namespace
