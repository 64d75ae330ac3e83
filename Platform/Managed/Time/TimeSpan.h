#pragma once
// System.TimeSpan: a signed interval in 100-nanosecond ticks.
// Text form: "[-][d.]hh:mm:ss[.fffffff]" (the fraction only when there is one), read back by Parse.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

struct TimeSpan {
    MANAGED_VALUE_TYPE(TimeSpan)

    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    int64_t m_Ticks = 0;

    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan{ticks}; }
    // OverflowException beyond the range of ticks; ArgumentException for NaN.
    static TimeSpan FromMilliseconds(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromDays(double value);
    // FormatException for text of another form; OverflowException for a component out of its
    // range (hours past 23, minutes or seconds past 59, more than seven fraction digits) or a
    // value beyond the range of ticks.
    static TimeSpan Parse(const Ref<String>& text);
    static bool TryParse(const Ref<String>& text, TimeSpan& result);

    int64_t get_Ticks() const { return m_Ticks; }
    int32_t get_Days() const { return static_cast<int32_t>(m_Ticks / TicksPerDay); }
    int32_t get_Hours() const { return static_cast<int32_t>(m_Ticks / TicksPerHour % 24); }
    int32_t get_Minutes() const { return static_cast<int32_t>(m_Ticks / TicksPerMinute % 60); }
    int32_t get_Seconds() const { return static_cast<int32_t>(m_Ticks / TicksPerSecond % 60); }
    int32_t get_Milliseconds() const { return static_cast<int32_t>(m_Ticks / TicksPerMillisecond % 1000); }
    double get_TotalDays() const { return static_cast<double>(m_Ticks) / TicksPerDay; }
    double get_TotalHours() const { return static_cast<double>(m_Ticks) / TicksPerHour; }
    double get_TotalMinutes() const { return static_cast<double>(m_Ticks) / TicksPerMinute; }
    double get_TotalSeconds() const { return static_cast<double>(m_Ticks) / TicksPerSecond; }
    double get_TotalMilliseconds() const { return static_cast<double>(m_Ticks) / TicksPerMillisecond; }

    TimeSpan Add(TimeSpan other) const;       // OverflowException
    TimeSpan Subtract(TimeSpan other) const;  // OverflowException
    TimeSpan Negate() const;
    TimeSpan Duration() const;
    int32_t CompareTo(TimeSpan other) const { return (m_Ticks > other.m_Ticks) - (m_Ticks < other.m_Ticks); }
    Ref<String> ToString() const;

    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    auto operator<=>(const TimeSpan&) const = default;
};

void RegisterTimeSpan();

}  // namespace managed
