#pragma once
// System.DateTime: an instant in 100-nanosecond ticks since 0001-01-01 00:00, with a kind
// (UTC, local or unspecified). Years 1 to 9999, proleptic Gregorian calendar.
//
// Text: ToString("o") writes the round-trip form "2024-03-05T07:08:09.1234567Z" (UTC; "+01:00"
// for local times, nothing for unspecified ones) and Parse reads it back with the same kind.
// ToString() writes the invariant "MM/dd/yyyy HH:mm:ss"; custom formats use yyyy yy MM M dd d
// HH H hh h mm m ss s f..fffffff tt, quoted text and backslash escapes.
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Time/TimeSpan.h"

namespace managed {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };
MANAGED_ENUM_DECL(DateTimeKind)

enum class DayOfWeek : int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
MANAGED_ENUM_DECL(DayOfWeek)

struct DateTime {
    MANAGED_VALUE_TYPE(DateTime)

    static constexpr int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    int64_t m_Ticks = 0;
    DateTimeKind m_Kind = DateTimeKind::Unspecified;

    // ArgumentOutOfRangeException for ticks or a date outside the calendar.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromDate(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                             int32_t second = 0, int32_t millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime get_UtcNow();
    static DateTime get_Now();
    static DateTime get_Today();
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);
    static DateTime Parse(const Ref<String>& text);  // FormatException
    static bool TryParse(const Ref<String>& text, DateTime& result);

    // Where UtcNow reads the time: ticks since 0001-01-01 UTC. Null restores the system clock.
    using Clock = int64_t (*)();
    static void SetClock(Clock clock);

    int64_t get_Ticks() const { return m_Ticks; }
    DateTimeKind get_Kind() const { return m_Kind; }
    int32_t get_Year() const;
    int32_t get_Month() const;
    int32_t get_Day() const;
    int32_t get_DayOfYear() const;
    DayOfWeek get_DayOfWeek() const { return static_cast<DayOfWeek>((m_Ticks / TimeSpan::TicksPerDay + 1) % 7); }
    int32_t get_Hour() const { return static_cast<int32_t>(m_Ticks / TimeSpan::TicksPerHour % 24); }
    int32_t get_Minute() const { return static_cast<int32_t>(m_Ticks / TimeSpan::TicksPerMinute % 60); }
    int32_t get_Second() const { return static_cast<int32_t>(m_Ticks / TimeSpan::TicksPerSecond % 60); }
    int32_t get_Millisecond() const { return static_cast<int32_t>(m_Ticks / TimeSpan::TicksPerMillisecond % 1000); }
    DateTime get_Date() const { return DateTime{m_Ticks - m_Ticks % TimeSpan::TicksPerDay, m_Kind}; }
    TimeSpan get_TimeOfDay() const { return TimeSpan{m_Ticks % TimeSpan::TicksPerDay}; }

    // ArgumentOutOfRangeException when the result leaves the calendar.
    DateTime Add(TimeSpan value) const { return AddTicks(value.m_Ticks); }
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int32_t months) const;  // the day is clamped to the new month's length
    DateTime AddYears(int32_t years) const { return AddMonths(years * 12); }
    TimeSpan Subtract(DateTime other) const { return TimeSpan{m_Ticks - other.m_Ticks}; }
    DateTime Subtract(TimeSpan value) const { return AddTicks(-value.m_Ticks); }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    int32_t CompareTo(DateTime other) const { return (m_Ticks > other.m_Ticks) - (m_Ticks < other.m_Ticks); }

    Ref<String> ToString() const;
    Ref<String> ToString(std::u16string_view format) const;  // FormatException for an unknown one-letter format

    // Comparison looks at the ticks only, as on the platform.
    bool operator==(const DateTime& other) const { return m_Ticks == other.m_Ticks; }
    auto operator<=>(const DateTime& other) const { return m_Ticks <=> other.m_Ticks; }
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
};

void RegisterDateTime();

}  // namespace managed
