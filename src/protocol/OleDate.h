#pragma once
// Dates on the wire are OLE Automation dates: a double counting days since 30 December 1899
// 00:00, the fraction being the time of day. Before that day the integer part counts days
// backwards while the fraction still counts the time forwards (-1.25 is 29 December 1899 06:00).
#include <chrono>
#include <optional>

class OleDate {
public:
    using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;

    // The range OLE dates can express: years 100 to 9999.
    static constexpr double MinValue = -657435.0;
    static constexpr double MaxValue = 2958466.0;

    static double ToOADate(TimePoint when);
    // Empty for NaN and for values outside the range.
    static std::optional<TimePoint> FromOADate(double value);
};
