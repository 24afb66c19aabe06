/*
 * Converts between millisecond time points and OLE dates. Below the epoch both directions mirror
 * the time of day within its day, and both check InRange.
 */
#include "protocol/OleDate.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t MillisPerDay = 86'400'000;

// 30 December 1899 relative to the Unix epoch.
std::chrono::sys_days OleEpoch() {
    using namespace std::chrono;
    return sys_days{year{1899} / December / 30};
}

}  // namespace

bool OleDate::InRange(TimePoint when) {
    using namespace std::chrono;
    return when >= TimePoint{sys_days{year{100} / January / 1}} &&
           when < TimePoint{sys_days{year{10000} / January / 1}};
}

double OleDate::ToOADate(TimePoint when) {
    if (!InRange(when)) return std::numeric_limits<double>::quiet_NaN();
    std::int64_t millis = (when - OleEpoch()).count();
    if (millis < 0) {
        // Before the epoch the fraction counts forward from the (negative) day.
        const std::int64_t frac = millis % MillisPerDay;
        // 29 December 1899 06:00 is -64,800,000 ms; taking off 2 * 21,600,000 gives -108,000,000,
        // which is -1.25. Whole days skip this, or they would move by two days.
        if (frac != 0) millis -= (MillisPerDay + frac) * 2;
    }
    return static_cast<double>(millis) / static_cast<double>(MillisPerDay);
}

std::optional<OleDate::TimePoint> OleDate::FromOADate(double value) {
    if (!std::isfinite(value) || value <= MinValue || value >= MaxValue) return std::nullopt;
    // The cast truncates toward zero, so half a millisecond is added away from zero first.
    std::int64_t millis =
        static_cast<std::int64_t>(value * static_cast<double>(MillisPerDay) + (value >= 0 ? 0.5 : -0.5));
    if (millis < 0) millis -= (millis % MillisPerDay) * 2;
    const TimePoint when = TimePoint{OleEpoch()} + std::chrono::milliseconds{millis};
    // Rounding can carry a value just below MaxValue to 1 January 10000.
    if (!InRange(when)) return std::nullopt;
    return when;
}
