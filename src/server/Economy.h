#pragma once
// The lobby's arithmetic: levels from experience, the server's days, the daily counters and the
// spin wheel's weighted draw. Plain functions of settings, account and time.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/AccountStore.h"
#include "server/ServerSettings.h"

namespace server {

struct LevelInfo {
    std::int16_t level = 1;
    std::int32_t expMin = 0;  // where this level began
    std::int32_t expMax = 0;  // where the next one begins
};
LevelInfo LevelOf(const ServerSettings& s, std::int32_t exp);

// The wall clock plus the configured offset, and the days of the configured zone.
class ServerClock {
public:
    explicit ServerClock(const ServerSettings& s);
    std::int64_t Now() const;  // seconds since the epoch
    std::int32_t DayOf(std::int64_t t) const;
    std::int32_t Today() const { return DayOf(Now()); }
    // Seconds from t to the next midnight of the zone.
    std::int64_t UntilNextDay(std::int64_t t) const;
    // Moves the clock (tests run several days in one process).
    void Advance(std::int64_t seconds) { m_offset += seconds; }
    // False when the zone text is neither "local" nor "UTC+hh:mm"/"UTC-hh:mm".
    bool Valid() const { return m_valid; }

private:
    std::int64_t ZoneOffset(std::int64_t t) const;
    std::int64_t m_offset;
    bool m_local = true;
    std::int64_t m_fixed = 0;
    bool m_valid = true;
};

// The economy's and the buddy lists' settings out of range, or none.
std::optional<std::string> CheckMoneySettings(const ServerSettings& s);
// A warning when the longest buddy list could overflow an account's send queue (logged at start).
std::optional<std::string> BuddyListWarning(const ServerSettings& s);
// The most bytes one buddy entry takes in a page (the longest nickname and picture address).
inline constexpr int MaxBuddyEntryBytes = 1100;

// Starts the day's counters afresh when the account's counters belong to an earlier day.
void RollCounters(Account& a, std::int32_t today);

// Today's and tomorrow's daily bonus, and whether today's has been taken.
struct DailyBonusOffer {
    std::int16_t dayCount = 1;
    std::int32_t coins = 0;      // what today pays (0 once taken)
    std::int32_t base = 0;       // today's amount whether taken or not
    std::int32_t nextCoins = 0;  // tomorrow's, if the run goes on
    bool taken = false;
};
DailyBonusOffer DailyBonusFor(const ServerSettings& s, const Account& a, std::int32_t today);

// A wait still to run, in seconds (0 when over).
std::int32_t WaitLeft(std::int64_t last, int waitSec, std::int64_t now);

struct SpinSlot {
    std::int32_t coins = 0;
    std::int32_t weight = 0;
};
// The wheel's slots from Table_SpinBoard (slot 1 first); empty when the table cannot be read.
std::vector<SpinSlot> LoadSpinTable(const std::filesystem::path& csv, std::string& error);
// A slot index from 1, drawn by weight with `roll` in [0, total weight).
int DrawSlot(const std::vector<SpinSlot>& slots, std::uint32_t roll);
std::uint32_t TotalWeight(const std::vector<SpinSlot>& slots);

}  // namespace server
