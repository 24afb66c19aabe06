#include "shell/Singleton.h"

#include <gtest/gtest.h>

namespace {

int g_made = 0;

class Counter : public Singleton<Counter> {
public:
    Counter() { serial = ++g_made; }
    int serial = 0;
    int value = 0;
};

class Other : public Singleton<Other> {};

TEST(Singleton, GetAndInstanceAreOneObject) {
    Counter::Delete();
    Counter::Get().value = 5;
    EXPECT_EQ(&Counter::Get(), &Counter::Instance());
    EXPECT_EQ(Counter::Instance().value, 5);
}

TEST(Singleton, GetAfterDeleteYieldsANewInstance) {
    const int before = Counter::Get().serial;
    Counter::Get().value = 9;
    Counter::Delete();
    EXPECT_FALSE(Counter::Exists());
    EXPECT_NE(Counter::Get().serial, before);
    EXPECT_EQ(Counter::Get().value, 0);
}

TEST(SingletonRegistry, DeleteAllForgetsEveryInstance) {
    Counter::Get();
    Other::Get();
    SingletonRegistry::DeleteAll();
    EXPECT_FALSE(Counter::Exists());
    EXPECT_FALSE(Other::Exists());
    Counter::Get();
    SingletonRegistry::DeleteAll();  // re-registered after the first DeleteAll
    EXPECT_FALSE(Counter::Exists());
}

}  // namespace
