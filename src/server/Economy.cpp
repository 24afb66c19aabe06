#include "server/Economy.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

#include "base/CSVProcessor.h"

namespace server {

// Level n spans n steps, so it begins at step * (n - 1) * n / 2. With a step of 100, level 2 runs
// from 100 up to but not including 300, and 250 experience gives level 2 with expMin 100 and
// expMax 300. A step or top level below 1 counts as 1.
LevelInfo LevelOf(const ServerSettings& s, std::int32_t exp) {
    const std::int64_t step = std::max(1, s.LevelExpStep);
    LevelInfo info;
    const int maxLevel = std::max(1, s.MaxLevel);
    for (int level = 1;; ++level) {
        const std::int64_t lo = step * (level - 1) * level / 2;
        const std::int64_t hi = step * level * (level + 1) / 2;
        // The top level takes all experience beyond its range, which also guarantees that the loop
        // ends.
        if (exp < hi || level == maxLevel) {
            info.level = static_cast<std::int16_t>(level);
            // The bounds are computed in 64 bits and capped, as high levels with a large step
            // would not fit the 32-bit fields.
            info.expMin = static_cast<std::int32_t>(std::min<std::int64_t>(lo, INT32_MAX));
            info.expMax = static_cast<std::int32_t>(std::min<std::int64_t>(hi, INT32_MAX));
            return info;
        }
    }
}

// Parses the zone once into a fixed offset in seconds: "UTC+05:30" gives 19800 and "UTC-03:00"
// gives -10800. Bad text only clears m_valid, so callers check Valid() before they rely on the
// days.
ServerClock::ServerClock(const ServerSettings& s) : m_offset(s.ClockOffsetSec) {
    const std::string& z = s.DayZone;
    if (z == "local") return;
    m_local = false;
    // UTC, UTC+h, UTC+hh:mm, UTC-hh:mm
    if (z.rfind("UTC", 0) != 0) {
        m_valid = false;
        return;
    }
    if (z.size() == 3) return;
    const char sign = z[3];
    if (sign != '+' && sign != '-') {
        m_valid = false;
        return;
    }
    int hours = 0, minutes = 0;
    const std::string rest = z.substr(4);
    // Without a colon, find returns npos and substr takes the whole rest, so "UTC+5" reads as five
    // hours.
    const auto colon = rest.find(':');
    const std::string h = rest.substr(0, colon);
    const auto r1 = std::from_chars(h.data(), h.data() + h.size(), hours);
    // The pointer check demands that the number uses up the text: "5x" parses as 5 but stops early
    // and is rejected.
    if (r1.ec != std::errc{} || r1.ptr != h.data() + h.size() || hours > 14) m_valid = false;
    if (colon != std::string::npos) {
        const std::string m = rest.substr(colon + 1);
        const auto r2 = std::from_chars(m.data(), m.data() + m.size(), minutes);
        if (r2.ec != std::errc{} || r2.ptr != m.data() + m.size() || minutes > 59) m_valid = false;
    }
    m_fixed = (sign == '-' ? -1 : 1) *
              (static_cast<std::int64_t>(hours) * 3600 + static_cast<std::int64_t>(minutes) * 60);
}

std::int64_t ServerClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + m_offset;
}

// In the local zone the system is asked for each t, because the offset can differ between dates,
// as with daylight saving time.
std::int64_t ServerClock::ZoneOffset(std::int64_t t) const {
    if (!m_local) return m_fixed;
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    if (!localtime_r(&tt, &tm)) return 0;
    return tm.tm_gmtoff;
}

std::int32_t ServerClock::DayOf(std::int64_t t) const {
    const std::int64_t local = t + ZoneOffset(t);
    // Division truncates towards zero, so negative times are shifted first to round down: -1 gives
    // day -1, where plain division would put it in day 0.
    return static_cast<std::int32_t>(local >= 0 ? local / 86400 : (local - 86399) / 86400);
}

// The result lies between 1 and 86400; exactly at midnight it is a full day, not 0.
std::int64_t ServerClock::UntilNextDay(std::int64_t t) const {
    const std::int64_t local = t + ZoneOffset(t);
    const std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return (day + 1) * 86400 - local;
}

void RollCounters(Account& a, std::int32_t today) {
    if (a.counterDay == today) return;
    a.counterDay = today;
    a.adsCoinUsed = 0;
    a.adsCrystalUsed = 0;
    a.spinFreeUsed = 0;
    a.spinVideoUsed = 0;
    a.comPaidToday = 0;
}

std::optional<std::string> CheckMoneySettings(const ServerSettings& s) {
    auto range = [](const char* key, int v, int lo, int hi) -> std::optional<std::string> {
        if (v >= lo && v <= hi) return std::nullopt;
        return std::string(key) + " must lie in " + std::to_string(lo) + ".." + std::to_string(hi);
    };
    for (auto e : {range("Economy.ComMinGameSec", s.ComMinGameSec, 0, 3600),
                   range("Economy.ComDailyGames", s.ComDailyGames, 0, 100000),
                   range("Buddies.MaxBuddies", s.MaxBuddies, 0, 1000),
                   range("Buddies.BuddyPageSize", s.BuddyPageSize, 1, 1000),
                   range("Buddies.MaxPendingRequests", s.MaxPendingRequests, 0, 1000),
                   range("Buddies.MaxSentRequests", s.MaxSentRequests, 0, 1000)})
        if (e) return e;
    return std::nullopt;
}

std::optional<std::string> BuddyListWarning(const ServerSettings& s) {
    // A whole list goes out at once: at most half the send queue, so a full list never drops
    // the connection that asked for it.
    const int entries = s.MaxBuddies + s.MaxPendingRequests;
    const std::int64_t list = static_cast<std::int64_t>(entries) * MaxBuddyEntryBytes;
    if (list * 2 <= s.MaxSendQueueBytes) return std::nullopt;
    return "a buddy list of Buddies.MaxBuddies + Buddies.MaxPendingRequests (" + std::to_string(entries) +
           ") entries of up to " + std::to_string(MaxBuddyEntryBytes) +
           " bytes may not fit the send queue: give Limits.MaxSendQueueBytes " + std::to_string(list * 2) +
           " or more, or lower those limits";
}

// A bonus taken yesterday continues the run; a gap or a first visit starts again at day 1. With
// coins {100, 200, 300} and a count of 2 from yesterday, today is day 3 and pays 300, and tomorrow
// pays 300 too. The account is only read here, so the caller records the taking.
DailyBonusOffer DailyBonusFor(const ServerSettings& s, const Account& a, std::int32_t today) {
    DailyBonusOffer offer;
    const auto& coins = s.DailyBonusCoins;
    auto amount = [&](int day) {
        if (coins.empty()) return 0;
        // Days past the end of the list repeat its last amount.
        return coins[static_cast<std::size_t>(std::clamp(day, 1, static_cast<int>(coins.size())) - 1)];
    };
    if (a.bonusDay == today && a.bonusDayCount > 0) {
        offer.taken = true;
        offer.dayCount = static_cast<std::int16_t>(std::min(a.bonusDayCount, 32767));
    } else if (a.bonusDay == today - 1 && a.bonusDayCount > 0) {
        offer.dayCount = static_cast<std::int16_t>(std::min(a.bonusDayCount + 1, 32767));
    } else {
        offer.dayCount = 1;
    }
    offer.base = amount(offer.dayCount);
    offer.coins = offer.taken ? 0 : offer.base;
    offer.nextCoins = amount(offer.dayCount + 1);
    return offer;
}

// A last time of 0 means there is nothing to wait for. With last 1000, a wait of 60 and now 1045,
// 15 seconds are left.
std::int32_t WaitLeft(std::int64_t last, int waitSec, std::int64_t now) {
    if (last == 0 || waitSec <= 0) return 0;
    const std::int64_t left = last + waitSec - now;
    return left > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(left, INT32_MAX)) : 0;
}

// All or nothing: one bad data row empties the whole wheel, as dropping just that row would shift
// the slot numbers and change the odds.
std::vector<SpinSlot> LoadSpinTable(const std::filesystem::path& csv, std::string& error) {
    std::vector<SpinSlot> slots;
    const auto file = CSVProcessor::ReadFile(csv);
    if (!file) {
        error = "cannot read " + csv.string();
        return slots;
    }
    const int index = file->GetCategoryIndex("Index");
    const int coin = file->GetCategoryIndex("CoinValue");
    const int ratio = file->GetCategoryIndex("Ratio");
    if (index < 0 || coin < 0 || ratio < 0) {
        error = csv.string() + " lacks Index, CoinValue or Ratio";
        return slots;
    }
    auto number = [](const std::string& text, int& out) {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        return r.ec == std::errc{} && r.ptr == text.data() + text.size();
    };
    // The first rows after the header name types and meanings; data rows have a number in Index.
    for (int line = 1; line < file->LineCount(); ++line) {
        int i = 0, c = 0, w = 0;
        if (!number(file->GetFieldText(line, index), i)) continue;
        if (!number(file->GetFieldText(line, coin), c) || !number(file->GetFieldText(line, ratio), w) ||
            w < 0) {
            error = csv.string() + ": bad row " + std::to_string(line + 1);
            return {};
        }
        // DrawSlot returns a position in the list, so Index must match it: after two slots the
        // next row has to be 3.
        if (i != static_cast<int>(slots.size()) + 1) {
            error = csv.string() + ": slots are not numbered 1, 2, ... in order";
            return {};
        }
        slots.push_back({c, w});
    }
    // With a total weight of 0 there would be no valid roll.
    if (slots.empty() || TotalWeight(slots) == 0) error = csv.string() + " has no slot with a weight";
    if (!error.empty()) slots.clear();
    return slots;
}

std::uint32_t TotalWeight(const std::vector<SpinSlot>& slots) {
    std::uint32_t total = 0;
    for (const auto& s : slots) total += static_cast<std::uint32_t>(s.weight);
    return total;
}

// Walks the slots, taking each weight off the roll. With weights 5, 0 and 3, rolls 0 to 4 give
// slot 1 and 5 to 7 give slot 3; a slot of weight 0 is not drawn by a roll in range.
int DrawSlot(const std::vector<SpinSlot>& slots, std::uint32_t roll) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto w = static_cast<std::uint32_t>(slots[i].weight);
        if (roll < w) return static_cast<int>(i) + 1;
        roll -= w;
    }
    // Reached only when the roll is not below the total; it gives the last slot, or 0 for an empty
    // list.
    return static_cast<int>(slots.size());
}

}  // namespace server
