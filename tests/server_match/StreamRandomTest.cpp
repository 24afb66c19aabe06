// Dice, check codes and room numbers: a fresh key of full entropy per service and per match, so
// nothing a client sees repeats across servers or follows from a 32-bit seed; a seed still gives
// repeatable runs for tests.
#include <gtest/gtest.h>

#include <set>

#include "MatchHarness.h"
#include "server/match/RoomService.h"
#include "server/match/StreamRandom.h"

using namespace testmatch;

namespace {

// The numbers of `count` friend rooms made one after another by a service with the seed.
std::vector<std::int32_t> RoomNumbers(std::uint64_t seed, int count = 6) {
    MemoryBank bank;
    RoomService service(MatchSettings{}, BetTable({{0, 100, 285, 95, 190}}), bank, seed);
    std::vector<std::int32_t> numbers;
    for (int uid = 1; uid <= count; ++uid) {
        USER_INFO_RECORD u;
        u.iUid = uid;
        bank.balances[uid] = {1000, 0};
        CS_ROOM_MAKE_REQ make;
        make.byMaxPlayer = 2;
        service.MakeRequest(u, make, 0);
        const auto number = service.RoomOf(uid);
        EXPECT_TRUE(number);
        numbers.push_back(number.value_or(0));
    }
    return numbers;
}

std::vector<std::uint32_t> Draws(const server::match::StreamRandom::Key& key, int count = 8) {
    server::match::StreamRandom r(key);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(r.Next());
    return out;
}

}  // namespace

TEST(StreamRandom, UnseededServicesDrawFromFreshEntropy) {
    EXPECT_NE(RoomNumbers(0), RoomNumbers(0));
    EXPECT_NE(Draws(server::match::StreamRandom::FreshKey()), Draws(server::match::StreamRandom::FreshKey()));
}

TEST(StreamRandom, ASeedRepeatsAndEveryBitOfItCounts) {
    EXPECT_EQ(RoomNumbers(7), RoomNumbers(7));
    // Seeds equal in their low 32 bits are different streams: the key is not a 32-bit seed.
    EXPECT_NE(RoomNumbers(7), RoomNumbers(7 + (std::uint64_t{1} << 32)));
    using server::match::StreamRandom;
    EXPECT_NE(Draws(StreamRandom::KeyOfSeed(1)), Draws(StreamRandom::KeyOfSeed(2)));
    StreamRandom::Key a{}, b{};
    b[31] = 1;  // the last byte of the key alone
    EXPECT_NE(Draws(a), Draws(b));
}

TEST(StreamRandom, RangesStayInBoundsAndReachEveryValue) {
    server::match::StreamRandom r(server::match::StreamRandom::KeyOfSeed(3));
    std::set<int> faces;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        faces.insert(v);
        const float f = r.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
        const int code = r.Range(1, 1 << 30);
        ASSERT_GE(code, 1);
        ASSERT_LT(code, 1 << 30);
    }
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(r.Range(5, 5), 5);
}
