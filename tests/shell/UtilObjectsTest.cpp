#include <gtest/gtest.h>

#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/MonoSingleton.h"
#include "shell/Singleton.h"
#include "shell/SingletonBehaviour.h"
#include "shell/Util.h"

namespace {

class CountingComponent : public rt::Component {
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class BoardLike : public MonoSingleton<BoardLike> {};
class OnlyOne : public SingletonBehaviour<OnlyOne> {};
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
    Util::SetActiveObject(object, false);
    Util::SetActiveObject(object, false);
    EXPECT_EQ(counter->disables, 1);
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(UtilObjectsTest, PrefabAddChildResetsTheLocalTransformAndTakesTheParentsLayer) {
    rt::GameObject* parent = runtime.CreateObject("list");
    parent->SetLayer(5);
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

TEST_F(UtilObjectsTest, MonoSingletonKeepsTheExistingOneOrCreatesAPersistentObject) {
    rt::GameObject* object = runtime.CreateObject("board");
    auto* placed = object->AddComponent<BoardLike>();
    EXPECT_EQ(BoardLike::Get(), placed);

    runtime.Destroy(object);
    runtime.Step(1.f / 60);
    BoardLike* created = BoardLike::Get();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created->GetGameObject().Name().find("(singleton) "), std::string::npos);
    EXPECT_TRUE(created->GetGameObject().IsPersistent());
    EXPECT_EQ(BoardLike::Get(), created);
}

TEST_F(UtilObjectsTest, MonoSingletonStartsOverInANewRuntime) {
    BoardLike* first = BoardLike::Get();
    ASSERT_NE(first, nullptr);
    rt::Runtime second{rt::MakeTestServices()};
    BoardLike* fresh = BoardLike::Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->GetRuntime(), &second);
}

TEST_F(UtilObjectsTest, PlainSingletonStartsOverInANewRuntime) {
    MatchState::Get().turns = 5;
    EXPECT_EQ(MatchState::Get().turns, 5);
    {
        rt::Runtime next{rt::MakeTestServices()};
        EXPECT_FALSE(MatchState::Exists());
        EXPECT_EQ(MatchState::Get().turns, 0);
    }
}

TEST_F(UtilObjectsTest, SingletonBehaviourKeepsNoneWhenThereAreSeveral) {
    runtime.CreateObject("a")->AddComponent<OnlyOne>();
    runtime.CreateObject("b")->AddComponent<OnlyOne>();
    EXPECT_EQ(OnlyOne::Get(), nullptr);
}

TEST_F(UtilObjectsTest, SingletonBehaviourCreatesOneNamedAfterTheType) {
    OnlyOne* created = OnlyOne::Get();
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created->GetGameObject().Name().find("OnlyOne"), std::string::npos);
    EXPECT_EQ(OnlyOne::Get(), created);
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
    Util::SetBuildPlatform(BuildPlatform::Desktop);
}

TEST_F(UtilObjectsTest, GetUUIDIsTheDevicesIdentifier) {
    EXPECT_FALSE(Util::GetUUID().empty());
    EXPECT_EQ(Util::GetUUID(), runtime.Device()->UniqueIdentifier());
}

}  // namespace
