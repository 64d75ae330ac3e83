/*
 * Checks TimeSpan, DateTime and Stopwatch through their public calls, with text compared as UTF-8.
 * Tables of cases drive the formatting and parsing checks, and the rejected texts go through both
 * the throwing and the non-throwing parser. The clock tests install FixedClock, which returns
 * g_Now, so elapsed time changes only when a test changes that variable. Both clocks are set
 * through static calls, so each of those tests passes nullptr to SetClock when it no longer needs
 * the fixed one.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/Stopwatch.h"
#include "Platform/Managed/Time/TimeLibrary.h"
#include "Platform/Managed/Time/TimeSpan.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace timetest {
std::string Text(const Ref<String>& text) { return text->ToUtf8(); }
Ref<String> S(const char* text) { return String::FromUtf8(text); }

// Shared by the clock tests, which read it in different units: DateTime takes it as ticks of 100
// ns, Stopwatch as nanoseconds. Each test assigns it before installing the clock, so no value
// carries over.
int64_t g_Now = 0;
int64_t FixedClock() { return g_Now; }
}  // namespace timetest
using namespace timetest;

TEST(TimeSpanTest, UnitsTextAndParsing) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Each row is checked in both directions: the span must print as the text, and the text must
    // parse back to the same span. A row therefore has to use the canonical form, with days and
    // fraction present only when they are not zero.
    const Case cases[] = {
        {TimeSpan::FromSeconds(90), "00:01:30"},
        {TimeSpan::FromMilliseconds(1500), "00:00:01.5000000"},
        {TimeSpan::FromHours(25.5), "1.01:30:00"},
        {TimeSpan::FromDays(-2) - TimeSpan::FromMinutes(3), "-2.00:03:00"},
        {TimeSpan::FromTicks(1), "00:00:00.0000001"},
        {TimeSpan{}, "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.span.ToString()), c.text);
        EXPECT_EQ(TimeSpan::Parse(S(c.text)), c.span) << c.text;
    }
    // 61.25 minutes is 3675 seconds, which splits into 1 hour, 1 minute and 15 seconds; the parts
    // wrap at their unit while the total does not.
    TimeSpan span = TimeSpan::FromMinutes(61.25);
    EXPECT_EQ(span.get_Hours(), 1);
    EXPECT_EQ(span.get_Minutes(), 1);
    EXPECT_EQ(span.get_Seconds(), 15);
    EXPECT_DOUBLE_EQ(span.get_TotalSeconds(), 3675.0);
    // 0.0004 s is 0.4 ms, which rounds to 0 ms, so no ticks are left.
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).get_Ticks(), 0) << "whole milliseconds";
    // A number alone counts as days, while two numbers joined by a colon are hours and minutes: 12
    // * 60 + 30 = 750.
    EXPECT_EQ(TimeSpan::Parse(S("5")), TimeSpan::FromDays(5));
    EXPECT_EQ(TimeSpan::Parse(S("12:30")), TimeSpan::FromMinutes(750));

    // The two ends of the tick range; the negative side reaches one tick further than the
    // positive.
    EXPECT_EQ(TimeSpan::Parse(S("10675199.02:48:05.4775807")), TimeSpan::FromTicks(INT64_MAX));
    EXPECT_EQ(TimeSpan::Parse(S("-10675199.02:48:05.4775808")), TimeSpan::FromTicks(INT64_MIN));

    struct Bad {
        const char* text;
        Class* thrown;
    };
    // FormatException stands for text of the wrong shape, OverflowException for text of the right
    // shape whose numbers are too large. Where both apply, the shape decides.
    const Bad bad[] = {
        {"", FormatException::StaticClass()},
        {"1:2:3:4", FormatException::StaticClass()},
        {"1.2.3", FormatException::StaticClass()},
        {"abc", FormatException::StaticClass()},
        {"-", FormatException::StaticClass()},
        {"25:00:xx", FormatException::StaticClass()},  // malformed, though the hours are out of range too
        {"24:00", OverflowException::StaticClass()},
        {"25:00:00", OverflowException::StaticClass()},
        {"00:60:00", OverflowException::StaticClass()},
        {"00:00:60", OverflowException::StaticClass()},
        {"1.24:00:00", OverflowException::StaticClass()},
        {"00:00:00.12345678", OverflowException::StaticClass()},
        {"10675200", OverflowException::StaticClass()},
        {"99999999999999999999999", OverflowException::StaticClass()},
        {"10675199.23:00:00", OverflowException::StaticClass()},  // beyond the range of ticks
        {"10675199.02:48:05.4775808", OverflowException::StaticClass()},
    };
    for (const Bad& c : bad) {
        // Starts from a nonzero value, so that the check below proves a failed TryParse resets its
        // output to zero.
        TimeSpan out = TimeSpan::FromSeconds(9);
        EXPECT_FALSE(TimeSpan::TryParse(S(c.text), out)) << c.text;
        EXPECT_EQ(out, TimeSpan{}) << c.text;
        EXPECT_EQ(testsupport::ThrownClass([&] { TimeSpan::Parse(S(c.text)); }), c.thrown) << c.text;
    }
    EXPECT_MANAGED_THROW(TimeSpan::FromDays(1e20), OverflowException);
    EXPECT_MANAGED_THROW(TimeSpan::FromTicks(INT64_MAX).Add(TimeSpan::FromTicks(1)), OverflowException);
    EXPECT_EQ(Text(TimeSpan::FromTicks(INT64_MIN).ToString()), "-10675199.02:48:05.4775808");
}

TEST(DateTimeTest, CalendarArithmeticAndRoundTripText) {
    DateTime date = DateTime::FromDate(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(date.get_Year(), 2024);
    EXPECT_EQ(date.get_Month(), 2);
    EXPECT_EQ(date.get_Day(), 29);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(date.get_DayOfYear(), 60);
    EXPECT_EQ(date.get_DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(date.get_Millisecond(), 250);
    EXPECT_EQ(DateTime::FromDate(1970, 1, 1).get_Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromDate(1, 1, 1).get_DayOfWeek(), DayOfWeek::Monday);

    struct Case {
        DateTime value;
        const char* format;
        const char* text;
    };
    // The format is converted to UTF-16 in the loop below. The AddDays row crosses the leap day:
    // 36 hours after 13:45:30 on February 29 is 01:45:30 on March 2.
    const Case cases[] = {
        {date, "o", "2024-02-29T13:45:30.2500000Z"},
        {DateTime::FromDate(2000, 1, 2, 3, 4, 5), "o", "2000-01-02T03:04:05.0000000"},
        {date, "", "02/29/2024 13:45:30"},
        {date, "s", "2024-02-29T13:45:30"},
        {date, "ddMMyyyy", "29022024"},
        {date, "yy-M-d h:mm tt", "24-2-29 1:45 PM"},
        {date, "HH'h'mm\\m fff", "13h45m 250"},
        {date.AddMonths(12), "o", "2025-02-28T13:45:30.2500000Z"},  // clamped to the shorter month
        {date.AddDays(1.5), "s", "2024-03-02T01:45:30"},
        {date.AddYears(-2023).AddMonths(-1), "d", "01/28/0001"},  // Feb 29 clamps to 28 in year 1
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.value.ToString(Utf8ToUtf16(c.format))), c.text) << c.format;

    // 12345 ticks is 1.2345 ms, so this value survives only if all seven fraction digits are
    // written and read back.
    for (DateTime value : {date, DateTime::FromDate(9999, 12, 31, 23, 59, 59, 999), DateTime::FromTicks(12345)}) {
        DateTime back = DateTime::Parse(value.ToString(u"o"));
        EXPECT_EQ(back.get_Ticks(), value.get_Ticks());
        EXPECT_EQ(back.get_Kind(), value.get_Kind()) << "the kind survives the round trip";
    }
    // An offset of +01:00 puts 14:45:30.25 at 13:45:30.25 in UTC, the time held by date.
    EXPECT_EQ(DateTime::Parse(S("2024-02-29T14:45:30.25+01:00")).ToUniversalTime(), date);
    // This text has no fraction, so the 250 ms of date are taken off before comparing.
    EXPECT_EQ(DateTime::Parse(S("02/29/2024 13:45:30")).get_Ticks(), date.get_Ticks() - 250 * TimeSpan::TicksPerMillisecond);

    // Unlike TimeSpan, an hour of 25 or a month of 13 gives FormatException here, the same as
    // malformed text.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-01-01T25:00", "2024-01-01Tx", "2024-1-1", "", "2024-01-01Z1"}) {
        DateTime out;
        EXPECT_FALSE(DateTime::TryParse(S(bad), out)) << bad;
        EXPECT_MANAGED_THROW(DateTime::Parse(S(bad)), FormatException);
    }
    EXPECT_MANAGED_THROW(DateTime::FromDate(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(DateTime::FromTicks(DateTime::MaxTicks).AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_MANAGED_THROW(date.ToString(u"Q"), FormatException);
    EXPECT_EQ((date.AddSeconds(90) - date), TimeSpan::FromSeconds(90));
}

TEST(DateTimeTest, NowReadsTheInjectedClockAndFormatsInCompositeText) {
    // Has to run before Format below, because it registers the formatter that prints the boxed
    // TimeSpan.
    RegisterTimeLibrary();
    g_Now = DateTime::FromDate(2030, 6, 1, 12, 0, 0).get_Ticks();
    DateTime::SetClock(&FixedClock);
    DateTime now = DateTime::get_UtcNow();
    // Dropped right after the single reading, so the get_Now call further down no longer goes
    // through FixedClock.
    DateTime::SetClock(nullptr);
    EXPECT_EQ(now.get_Ticks(), g_Now);
    EXPECT_EQ(now.get_Kind(), DateTimeKind::Utc);
    EXPECT_EQ(now.ToLocalTime().ToUniversalTime(), now);
    EXPECT_EQ(DateTime::get_Now().get_Kind(), DateTimeKind::Local);
    EXPECT_EQ(Text(Format("{0:yyyy-MM-dd} after {1}", Box(now), Box(TimeSpan::FromMinutes(2)))), "2030-06-01 after 00:02:00");
}

TEST(StopwatchTest, MeasuresTheInjectedClock) {
    g_Now = 1000;
    Stopwatch::SetClock(&FixedClock);
    Ref<Stopwatch> watch = Stopwatch::StartNew();
    g_Now += 250 * 1000000;  // 250 ms in nanoseconds
    EXPECT_EQ(watch->get_ElapsedMilliseconds(), 250);
    watch->Stop();
    // A second passes while the watch is stopped and must not be counted.
    g_Now += 1000000000;
    EXPECT_EQ(watch->get_Elapsed(), TimeSpan::FromMilliseconds(250)) << "a stopped watch does not advance";
    // Start resumes and keeps the earlier time: 250 ms + 50 ms = 300 ms.
    watch->Start();
    g_Now += 50 * 1000000;
    EXPECT_EQ(watch->get_ElapsedMilliseconds(), 300);
    // Restart discards the 300 ms; the clock has not moved since, so the reading is exactly zero.
    watch->Restart();
    EXPECT_EQ(watch->get_ElapsedTicks(), 0);
    // The watch is still running after Restart, so this shows that Reset also stops it.
    watch->Reset();
    EXPECT_FALSE(watch->get_IsRunning());
    Stopwatch::SetClock(nullptr);
}
