#pragma once
// Dates on the wire are OLE Automation dates: a double counting days since 30 December 1899
// 00:00, the fraction being the time of day. Before that day the integer part counts days
// backwards while the fraction still counts the time forwards (-1.25 is 29 December 1899 06:00).
#include <chrono>
#include <optional>

class OleDate {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    // The range OLE dates can express: years 100 to 9999, both values excluded.
    static constexpr double MinValue = -657435.0;
    static constexpr double MaxValue = 2958466.0;

    // From 1 January 100 up to, not including, 1 January 10000.
    static bool InRange(TimePoint when);
    // NaN for a moment outside the range, which no OLE date names.
    static double ToOADate(TimePoint when);
    // Empty for NaN, for values outside the range and for values that round to a moment outside
    // it, so that every date read can be written again.
    static std::optional<TimePoint> FromOADate(double value);
};
