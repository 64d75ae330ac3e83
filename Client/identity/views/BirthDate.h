#pragma once
// The date checks of the birth-date fields: reading a typed number, whether a
// date exists and is not in the future, and the age in whole years on the
// local calendar (TZ). "Now" is the framework's wall clock.

#include <cstdint>
#include <string>

namespace svc {

struct CalendarDate
{
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
};

// The leading number of a text (spaces skipped, an optional sign), 0 when
// there is none, clamped to the 32-bit range.
int32_t dateFieldNumber(const std::string& text);
// Today on the local calendar.
CalendarDate localToday();
// The date exists in the Gregorian calendar (years 1 to 9999) and its start,
// in UTC, is not later than now.
bool validateBirthday(int32_t day, int32_t month, int32_t year);
// Whole years from the local midnight of the date to now (components out of
// range roll over, as the calendar does).
int32_t ageFromBirthday(int32_t day, int32_t month, int32_t year);

}
