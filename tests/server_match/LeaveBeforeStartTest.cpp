// A seat that leaves while the match waits for the screens to load: the others start at once
// rather than after the whole load wait; a seat that never loaded gets its stake back, and a
// lone seat left is cut rather than paid.
#include "MatchHarness.h"

using namespace testmatch;

namespace {

MatchConfig Config() {
    MatchConfig c;
    c.roomNumber = 78;
    c.rewards = Rewards({{1, 190}});
    return c;
}

// Keeps the order of the log and ignores which seat a message was addressed to.
template <class T>
std::vector<T> Sent(const std::vector<SeatMessage>& log) {
    std::vector<T> out;
    for (const SeatMessage& m : log)
        if (const auto* x = std::get_if<T>(&m.message)) out.push_back(*x);
    return out;
}

}  // namespace

// Three of four seats have loaded when the fourth leaves, so the leave itself has to trigger the
// start.
TEST(LeaveBeforeStart, TheLoadedSeatsStartAtOnce) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(4), random, bank, 0);
    for (int seat = 0; seat < 3; ++seat) match.LoadFinished(seat, 100);
    // Taking the outbox also empties it, so the counts further down cover only what the leave
    // produced.
    EXPECT_TRUE(Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox()).empty());
    EXPECT_EQ(match.Leave(3, 200), 0);
    const auto out = match.TakeOutbox();
    ASSERT_EQ(Sent<SC_GAME_PLAYER_GIVEUP>(out).size(), 1u);
    EXPECT_EQ(Sent<SC_GAME_TURN_DICE_READY>(out).size(), 1u) << "the first turn waited for the load wait";
    // The seat that left must not be given the first turn.
    EXPECT_NE(match.TurnOrder(), 3);
}

// The leaver never played: its stake comes back, and the one seat left cannot win a prize that
// nobody staked against, so the match is cut with every stake back.
TEST(LeaveBeforeStart, ALoneSeatLeftIsCutWithEveryStakeBack) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(2), random, bank, 0);
    match.LoadFinished(0, 100);
    EXPECT_EQ(match.Leave(1, 200), 0);
    EXPECT_TRUE(match.Withdrawn(1));
    const auto out = match.TakeOutbox();
    EXPECT_TRUE(match.Over());
    EXPECT_TRUE(Sent<SC_GAME_TURN_DICE_READY>(out).empty());
    EXPECT_TRUE(Sent<SC_GAME_PLAYER_FINISH>(out).empty());
    EXPECT_TRUE(bank.paid.empty());
    EXPECT_EQ(bank.returned.size(), 2u);
    EXPECT_EQ(Sent<SC_GAME_OVER>(out).size(), 1u);
}

// Once the seat's scene loaded, leaving is giving up: the stake is lost.
TEST(LeaveBeforeStart, ALoadedSeatThatLeavesGivesUp) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(4), random, bank, 0);
    match.LoadFinished(0, 100);
    match.LoadFinished(1, 100);
    EXPECT_EQ(match.Leave(1, 200), 0);
    EXPECT_FALSE(match.Withdrawn(1));
    EXPECT_TRUE(bank.returned.empty());
    ASSERT_EQ(bank.paid.size(), 1u);
    EXPECT_EQ(bank.paid[0].rank, 0);
}

TEST(LeaveBeforeStart, SeatsStillLoadingAreWaitedFor) {
    SeededRandom random(5);
    MemoryBank bank;
    OnlineMatch match(Config(), People(4), random, bank, 0);
    match.LoadFinished(0, 100);
    // Seats 1 and 2 are still loading after this leave, so no turn may begin yet.
    match.Leave(3, 200);
    EXPECT_TRUE(Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox()).empty());
    match.LoadFinished(1, 300);
    match.LoadFinished(2, 300);
    // The outbox is read once after both loads, so a start sent once for each of them would count
    // as two and fail.
    EXPECT_EQ(Sent<SC_GAME_TURN_DICE_READY>(match.TakeOutbox()).size(), 1u);
}
