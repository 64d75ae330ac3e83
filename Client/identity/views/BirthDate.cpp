/*
 * Turns typed text into numbers, checks that a date is real and past, and computes an age.
 * Validity compares UTC milliseconds using its own day arithmetic, while the age compares local
 * calendar fields normalized by mktime. ageFromBirthday accepts impossible dates, so a caller that
 * needs a real one runs validateBirthday first.
 */
#include "Client/identity/views/BirthDate.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

#include "Quillon/source/lang/Clock.h"

namespace svc {

namespace {

bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int month, int64_t year)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last. For 1970-01-01 the year is 1969, era 4, dayOfYear 306 and dayOfEra 135080; 584388 +
    // 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::tm localNow()
{
    const std::time_t now = static_cast<std::time_t>(lang::getWallClockMillis() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}

int32_t dateFieldNumber(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    {
        value = value * 10 + (text[at] - '0');
        // Stopping here keeps long input from overflowing the 64-bit value. One past INT32_MAX is
        // let through so that "-2147483648" still reads exactly.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

CalendarDate localToday()
{
    const std::tm local = localNow();
    return CalendarDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
}

bool validateBirthday(int32_t day, int32_t month, int32_t year)
{
    // The form "ddMMyyyy" holds exactly two, two and four digits.
    char text[32];
    std::snprintf(text, sizeof(text), "%02d%02d%04d", day, month, year);
    // The widths are minimums, so day 100 or year 10000 makes the text longer than 8. "-1" also
    // fills two characters, hence the separate lower bounds. The month must be checked before
    // daysInMonth indexes its table.
    if (std::string(text).size() != 8 || day < 1 || month < 1 || month > 12 || year < 1)
        return false;
    if (day > daysInMonth(month, year))
        return false;
    const int64_t startMillis = daysFromCivil(year, month, day) * 86400000LL;
    return lang::getWallClockMillis() >= startMillis;
}

int32_t ageFromBirthday(int32_t day, int32_t month, int32_t year)
{
    // Far-off components would overflow the calendar's fields.
    const auto limit = [](int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; };
    std::tm birth{};
    birth.tm_mday = limit(day, -100000, 100000);
    birth.tm_mon = limit(month, -100000, 100000) - 1;
    birth.tm_year = limit(year, 0, 9999) - 1900;
    birth.tm_isdst = -1;
    // Rolls impossible components over, as the calendar does.
    std::mktime(&birth);
    const std::tm now = localNow();
    int32_t years = now.tm_year - birth.tm_year;
    // Takes a year off while this year's birthday is still ahead: born 15 June 2010, the result is
    // 12 on 14 June 2023 and 13 a day later.
    if (now.tm_mon < birth.tm_mon || (now.tm_mon == birth.tm_mon && now.tm_mday < birth.tm_mday))
        --years;
    return years;
}

}
