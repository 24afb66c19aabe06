// The lobby's arithmetic on its own: level bounds, days of a zone, the wheel's weighted draw.
#include <gtest/gtest.h>

#include "server/Economy.h"

namespace {

// Checks the economy functions with inputs passed in by hand: experience, moments in seconds and
// draw numbers, so no result depends on the current time or on chance. The last test instead loads
// the slot table from the asset directory.
struct LevelCase {
    int exp;
    int level, min, max;
};
class Levels : public testing::TestWithParam<LevelCase> {};
TEST_P(Levels, FollowFromExperience) {
    server::ServerSettings s;
    s.MaxLevel = 5;
    const auto l = server::LevelOf(s, GetParam().exp);
    EXPECT_EQ(l.level, GetParam().level);
    EXPECT_EQ(l.expMin, GetParam().min);
    EXPECT_EQ(l.expMax, GetParam().max);
}
// Each level is 100 wider than the one before, so level 5 starts at 100+200+300+400 = 1000 and its
// bounds stay 1000 to 1500 however high the experience.
INSTANTIATE_TEST_SUITE_P(Step100, Levels,
                         testing::Values(LevelCase{0, 1, 0, 100}, LevelCase{99, 1, 0, 100},
                                         LevelCase{100, 2, 100, 300}, LevelCase{299, 2, 100, 300},
                                         LevelCase{300, 3, 300, 600},
                                         LevelCase{100000, 5, 1000, 1500}));  // the top level holds on

TEST(Days, RollAtMidnightOfTheConfiguredZone) {
    server::ServerSettings s;
    s.DayZone = "UTC+09:00";
    server::ServerClock clock(s);
    ASSERT_TRUE(clock.Valid());
    // Day 20000 since the epoch, in seconds; at UTC+09:00 that day begins nine hours earlier.
    const std::int64_t utcMidnight = 20000LL * 86400;
    EXPECT_EQ(clock.DayOf(utcMidnight - 9 * 3600 - 1), 19999);  // 23:59:59 there
    EXPECT_EQ(clock.DayOf(utcMidnight - 9 * 3600), 20000);
    EXPECT_EQ(clock.UntilNextDay(utcMidnight - 9 * 3600 - 1), 1);
    s.DayZone = "UTC-05:30";
    // West of UTC the day begins later, here by 19800 seconds, so the half hour must count in the
    // same direction as the hours.
    EXPECT_EQ(server::ServerClock(s).DayOf(utcMidnight + 5 * 3600 + 1800), 20000);
    EXPECT_EQ(server::ServerClock(s).DayOf(utcMidnight + 5 * 3600 + 1799), 19999);
    for (const char* bad : {"Mars", "UTC+25", "UTC+1:99", "UTC*3"}) {
        s.DayZone = bad;
        EXPECT_FALSE(server::ServerClock(s).Valid()) << bad;
    }
}

TEST(Wheel, DrawsEachSlotByItsWeightCountingFromOne) {
    // Weights 3, 0 and 2 make draws 0 to 2 fall on the first slot and 3 to 4 on the third.
    const std::vector<server::SpinSlot> slots = {{100, 3}, {500, 0}, {1000, 2}};
    ASSERT_EQ(server::TotalWeight(slots), 5u);
    EXPECT_EQ(server::DrawSlot(slots, 0), 1);
    EXPECT_EQ(server::DrawSlot(slots, 2), 1);
    EXPECT_EQ(server::DrawSlot(slots, 3), 3);  // a slot of weight 0 is never drawn
    EXPECT_EQ(server::DrawSlot(slots, 4), 3);
}

TEST(Wheel, ReadsThePackagedSpinTable) {
    std::string error;
    const auto slots =
        server::LoadSpinTable(std::string(DORVANI_ASSET_DIR) + "/Table/Table_SpinBoard.csv", error);
    // Stops the test on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(slots.size(), 16u) << error;
    EXPECT_EQ(slots[0].coins, 100);
    EXPECT_EQ(slots[0].weight, 160);
    EXPECT_EQ(slots[15].coins, 3000);
}

}  // namespace
