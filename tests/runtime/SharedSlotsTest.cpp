/*
 * Checks how shared instances and findable components follow the current runtime. A runtime
 * becomes current when it is built or stepped, and the previous one is current again once an inner
 * one is destroyed. Shared instances are created on first use and belong to the runtime current at
 * that moment; Manager is found by its tag and Board by announcing itself. When a runtime goes,
 * its objects are destroyed before its shared instances, and the destructors here log that order
 * in g_events.
 */
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "support/LogCapture.h"

namespace {

using Events = std::vector<std::string>;
// Global because destructors with no access to the fixture write to it; the fixture's constructor
// empties it before each test.
Events g_events;

struct Counter {
    int value = 0;
};

// Write their going into the event list.
struct Second {
    ~Second() { g_events.push_back("~Second"); }
};
struct First {
    ~First() {
        g_events.push_back("~First");
        rt::SharedInstance<Second>();  // already gone: made again, and must go too
    }
};
// Destructors that reach each other would make one another again without end.
struct PingB;
// PingA's destructor is defined after PingB, because SharedInstance needs the complete type.
struct PingA {
    ~PingA();
};
struct PingB {
    ~PingB() { rt::SharedInstance<PingA>(); }
};
PingA::~PingA() {
    rt::SharedInstance<PingB>();
}

class Manager : public rt::Component {
public:
    static Manager* Get() { return rt::TaggedComponent<Manager>("Manager"); }
    int value = 0;

protected:
    // Logs only when a Counter exists and does not create one, so tests without a Counter get no
    // event.
    void OnDestroy() override {
        // Objects go before the shared instances, so this still finds the runtime's counter.
        if (const Counter* c = rt::FindSharedInstance<Counter>())
            g_events.push_back("OnDestroy sees " + std::to_string(c->value));
    }
};

class Board : public rt::Component {
public:
    static Board* Get() { return rt::Announced<Board>(); }

protected:
    // Announcing in Awake makes the board findable as soon as AddComponent returns; withdrawing in
    // OnDestroy keeps a destroyed board from being handed out.
    void Awake() override { rt::Announce(this); }
    void OnDestroy() override { rt::Withdraw(this); }
};

Manager* AddManager(rt::Runtime& runtime, int value) {
    rt::GameObject* object = runtime.CreateObject("Manager");
    object->SetTag("Manager");
    auto* manager = object->AddComponent<Manager>();
    manager->value = value;
    return manager;
}

class SharedSlots : public testing::Test {
protected:
    SharedSlots() { g_events.clear(); }
    rt::Runtime runtime;
};

TEST_F(SharedSlots, APlainInstanceIsMadeOnFirstUseAndKept) {
    EXPECT_EQ(rt::FindSharedInstance<Counter>(), nullptr);
    rt::SharedInstance<Counter>().value = 4;
    EXPECT_EQ(rt::SharedInstance<Counter>().value, 4);
    rt::DeleteSharedInstance<Counter>();
    EXPECT_EQ(rt::FindSharedInstance<Counter>(), nullptr);
    // The deleted counter held 4; a value of 0 shows that a new one was made.
    EXPECT_EQ(rt::SharedInstance<Counter>().value, 0);
}

TEST_F(SharedSlots, EachRuntimeHasItsOwnInstancesAndNeverSeesAnothersOnes) {
    rt::SharedInstance<Counter>().value = 1;
    Manager* outer = AddManager(runtime, 1);
    {
        // Constructing inner makes it current, so the lookups below start out empty although the
        // outer runtime still holds its counter and manager.
        rt::Runtime inner;
        EXPECT_EQ(rt::FindSharedInstance<Counter>(), nullptr);
        EXPECT_EQ(Manager::Get(), nullptr);  // the outer runtime's is not handed out
        rt::SharedInstance<Counter>().value = 2;
        AddManager(inner, 2);
        EXPECT_EQ(Manager::Get()->value, 2);

        runtime.Step(1.f / 60);  // the runtime that steps is current
        EXPECT_EQ(rt::SharedInstance<Counter>().value, 1);
        EXPECT_EQ(Manager::Get(), outer);
        inner.Step(1.f / 60);
        EXPECT_EQ(rt::SharedInstance<Counter>().value, 2);
    }
    // With inner destroyed, lookups return to the outer runtime without another Step.
    EXPECT_EQ(rt::SharedInstance<Counter>().value, 1);
    EXPECT_EQ(Manager::Get(), outer);
}

TEST_F(SharedSlots, InstancesGoWithTheRuntimeAfterItsObjectsNewestFirst) {
    {
        rt::Runtime run;
        AddManager(run, 1);
        rt::SharedInstance<Counter>().value = 7;
        rt::SharedInstance<First>();
        rt::SharedInstance<Second>();
    }
    // The manager goes first and still reads 7. Second is newer than First, so it goes next;
    // ~First then creates another Second, which is destroyed in turn and gives the last entry.
    EXPECT_EQ(g_events, (Events{"OnDestroy sees 7", "~Second", "~First", "~Second"}));
    // Back to the test's runtime, which made none of them.
    EXPECT_EQ(rt::FindSharedInstance<Counter>(), nullptr);
}

TEST(SharedSlotsWithoutRuntime, ComponentsReadNullAfterTheRuntimeIsGone) {
    {
        rt::Runtime run;
        AddManager(run, 1);
        rt::GameObject* board = run.CreateObject("Board");
        board->AddComponent<Board>();
        ASSERT_NE(Manager::Get(), nullptr);
        ASSERT_NE(Board::Get(), nullptr);
    }
    EXPECT_EQ(Manager::Get(), nullptr);
    EXPECT_EQ(Board::Get(), nullptr);
    EXPECT_EQ(rt::FindSharedInstance<Counter>(), nullptr);
    rt::DeleteSharedInstance<Counter>();  // nothing to delete: no error
}

TEST_F(SharedSlots, AnAnnouncedComponentIsTheLiveOneUntilItWithdraws) {
    rt::GameObject* first = runtime.CreateObject("Board");
    Board* a = first->AddComponent<Board>();
    EXPECT_EQ(Board::Get(), a);
    Board* b = runtime.CreateObject("Board2")->AddComponent<Board>();
    EXPECT_EQ(Board::Get(), b);  // the last to wake
    runtime.Destroy(&b->GetGameObject());
    // The destroyed object is gone by the end of this step, which is when the lookup is expected
    // to be empty.
    runtime.Step(1.f / 60);
    EXPECT_EQ(Board::Get(), nullptr);  // the earlier board is not brought back
    {
        rt::Runtime other;
        EXPECT_EQ(Board::Get(), nullptr);
        other.CreateObject("Board")->AddComponent<Board>();
        EXPECT_NE(Board::Get(), a);
    }
}

TEST(SharedSlotsDeathTest, DestructorsThatReachEachOtherStopTheProcess) {
    // The statement runs in a child process, and the second argument is matched against what that
    // process writes to its error output.
    EXPECT_DEATH(
        {
            rt::Runtime run;
            rt::SharedInstance<PingA>();
            rt::SharedInstance<PingB>();
        },
        "in a cycle");
}

// --- threads ---------------------------------------------------------------------------------

TEST_F(SharedSlots, AWorkerThreadGetsNothingAndTheCallIsLogged) {
    AddManager(runtime, 1);
    rt::SharedInstance<Counter>();
    testsupport::LogCapture log(base::Channels::RUNTIME);
    // The starting values are non-null markers that are not dereferenced, so finding null later
    // proves that the worker assigned them.
    Manager* seen = reinterpret_cast<Manager*>(1);
    Counter* counter = reinterpret_cast<Counter*>(1);
    std::thread worker([&] {
        seen = Manager::Get();
        counter = rt::FindSharedInstance<Counter>();
    });
    // Joining first makes the worker's writes to seen and counter visible here.
    worker.join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(counter, nullptr);
    const auto lines = log.Lines();
    // Of the worker's two lookups, just the one through Manager::Get leaves a line on this
    // channel.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Manager::Get() called on a thread without a runtime"), std::string::npos)
        << lines[0];
}

}  // namespace
