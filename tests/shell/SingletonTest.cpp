/*
 * Checks that a Singleton is made by the first Get(), goes with its runtime or on Delete(), and
 * cannot be made without a runtime.
 */
#include "shell/Singleton.h"

#include <gtest/gtest.h>

#include "runtime/Runtime.h"

namespace {

int g_made = 0;

class Counter : public Singleton<Counter> {
public:
    // A new instance may land at the old address, so the tests compare this number, which g_made
    // never repeats, and not pointers.
    Counter() { serial = ++g_made; }
    int serial = 0;
    int value = 0;
};

class SingletonTest : public testing::Test {
protected:
    rt::Runtime runtime;
};

TEST_F(SingletonTest, GetAndInstanceAreOneObject) {
    Counter::Get().value = 5;
    EXPECT_EQ(&Counter::Get(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 5);
}

TEST_F(SingletonTest, GetAfterDeleteYieldsANewInstance) {
    const int before = Counter::Get().serial;
    Counter::Get().value = 9;
    Counter::Delete();
    EXPECT_FALSE(Counter::Exists());
    EXPECT_NE(Counter::Get().serial, before);
    EXPECT_EQ(Counter::Get().value, 0);
}

TEST_F(SingletonTest, AFreshRuntimeStartsWithoutTheInstance) {
    EXPECT_FALSE(Counter::Exists());  // whatever the tests before made went with their runtimes
    Counter::Get();
    EXPECT_TRUE(Counter::Exists());
}

// No fixture here, so no runtime exists while these calls are made.
TEST(SingletonWithoutRuntime, ExistsAndDeleteDoNothing) {
    EXPECT_FALSE(Counter::Exists());
    Counter::Delete();
    EXPECT_FALSE(Counter::Exists());
}

TEST(SingletonWithoutRuntimeDeathTest, GetStopsTheProcess) {
    EXPECT_DEATH(Counter::Get(), "needs a runtime");
}

}  // namespace
