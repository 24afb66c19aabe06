/*
 * Exercises the shell helpers that act on runtime state: switching objects on and off, attaching
 * an entry to a parent, singletons, platform flags and the device identifier. gtest builds a new
 * fixture for each test, so a Runtime is already in place when the test body runs. The tests act
 * through Util or the singleton, then read the outcome from the objects, from counters kept by a
 * component, or from the runtime's device service.
 */
#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/Singleton.h"
#include "shell/Util.h"

namespace {

// Counts the callbacks, because a repeated switch leaves ActiveSelf() the same and would go
// unnoticed without a tally.
class CountingComponent : public rt::Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

struct MatchState : Singleton<MatchState> {
    int turns = 0;
};

class UtilObjectsTest : public testing::Test {
protected:
    rt::Runtime runtime{rt::MakeTestServices()};
};

TEST_F(UtilObjectsTest, SetActiveObjectChangesOnlyWhatDiffers) {
    Util::SetActiveObject(nullptr, true);  // a missing object: nothing happens

    rt::GameObject* object = runtime.CreateObject("panel");
    auto* counter = object->AddComponent<CountingComponent>();
    Util::SetActiveObject(object, true);
    EXPECT_EQ(counter->enables, 1);  // only the enable of being added
    // The first call takes disables from 0 to 1. The second finds the object inactive already and
    // must not raise OnDisable again, so the count stays 1.
    Util::SetActiveObject(object, false);
    Util::SetActiveObject(object, false);
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(UtilObjectsTest, PrefabAddChildResetsTheLocalTransformAndTakesTheParentsLayer) {
    rt::GameObject* parent = runtime.CreateObject("list");
    parent->SetLayer(5);
    // The parent sits away from the origin and the entry starts with a moved, turned and scaled
    // transform, so neither kept values nor a kept world position could pass the checks below.
    parent->SetLocalPosition(100, 50);
    rt::GameObject* entry = runtime.CreateObject("entry");
    entry->SetLocalPosition(30, 40);
    entry->SetLocalRotation(90);
    entry->SetLocalScale(2.f);

    Util::PrefabAddChild(entry, parent);

    EXPECT_EQ(entry->Parent(), parent);
    EXPECT_EQ(entry->LocalPosition(), (rt::Vec3{0, 0, 0}));
    EXPECT_EQ(entry->LocalRotation(), 0.f);
    EXPECT_EQ(entry->LocalScale(), (rt::Vec3{1, 1, 1}));
    EXPECT_EQ(entry->Layer(), 5);
}

TEST_F(UtilObjectsTest, PlainSingletonStartsOverInANewRuntime) {
    MatchState::Get().turns = 5;
    EXPECT_EQ(MatchState::Get().turns, 5);
    {
        // This runtime starts while the fixture's one is still alive. Exists() has to be asked
        // before Get(), since Get() creates the instance; the 5 turns stored above must not show
        // up here.
        rt::Runtime next{rt::MakeTestServices()};
        EXPECT_FALSE(MatchState::Exists());
        EXPECT_EQ(MatchState::Get().turns, 0);
    }
}

TEST_F(UtilObjectsTest, PlatformFlagsFollowTheBuildPlatform) {
    struct Case {
        BuildPlatform platform;
        bool mobile, android, ios, windows;
    };
    for (Case c : {Case{BuildPlatform::Desktop, false, false, false, true},
                   Case{BuildPlatform::Android, true, true, false, false},
                   Case{BuildPlatform::IOS, true, false, true, false}}) {
        Util::SetBuildPlatform(c.platform);
        EXPECT_EQ(Util::IsMobileMode(), c.mobile);
        EXPECT_EQ(Util::IsAndroid(), c.android);
        EXPECT_EQ(Util::IsIOS(), c.ios);
        EXPECT_EQ(Util::IsWindowsMode(), c.windows);
        EXPECT_FALSE(Util::IsEditor());
    }
}

TEST_F(UtilObjectsTest, GetUUIDIsTheDevicesIdentifier) {
    EXPECT_FALSE(Util::GetUUID().empty());
    EXPECT_EQ(Util::GetUUID(), runtime.Device()->UniqueIdentifier());
}

}  // namespace
