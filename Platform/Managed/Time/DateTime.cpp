/*
 * Converts between a tick count, calendar fields, text and local time. Reading a year, month or
 * day goes through CivilFromTicks; FromDate and ParseDate go the other way, through DaysBeforeYear
 * and the month table. The unit-based Add methods funnel into AddTicks, which checks the range,
 * while AddMonths rebuilds the date from its fields. The current time starts at get_UtcNow, which
 * reads a replaceable clock shared by all threads, and get_Now and get_Today derive from it.
 * Format patterns, built-in or custom, end up in FormatCustom, and local offsets come from the C
 * library's time zone rules.
 */
#include "Platform/Managed/Time/DateTime.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER(managed::DateTime, ::managed::kCorlibImageName, "System", "DateTime")
{
    builder.Serializable();
    MANAGED_FIELD(m_Ticks).Private();
    MANAGED_FIELD(m_Kind).Private();
    MANAGED_METHOD(get_UtcNow);
    MANAGED_METHOD(get_Now);
    MANAGED_METHOD(get_Today);
    MANAGED_METHOD(IsLeapYear);
    MANAGED_METHOD(DaysInMonth);
    MANAGED_METHOD(Parse);
    MANAGED_METHOD(TryParse);
}

namespace managed {

MANAGED_ENUM(DateTimeKind, kCorlibImageName, "System", "DateTimeKind")
MANAGED_ENUM(DayOfWeek, kCorlibImageName, "System", "DayOfWeek")
MANAGED_ENUM_NAMES(DateTimeKind, {"Unspecified", DateTimeKind::Unspecified}, {"Utc", DateTimeKind::Utc}, {"Local", DateTimeKind::Local})
MANAGED_ENUM_NAMES(DayOfWeek, {"Sunday", DayOfWeek::Sunday}, {"Monday", DayOfWeek::Monday}, {"Tuesday", DayOfWeek::Tuesday},
                   {"Wednesday", DayOfWeek::Wednesday}, {"Thursday", DayOfWeek::Thursday}, {"Friday", DayOfWeek::Friday},
                   {"Saturday", DayOfWeek::Saturday})

namespace {
// Null selects the system clock. Atomic because SetClock may run while other threads read the
// time.
std::atomic<DateTime::Clock> g_UtcClock{nullptr};

// Row 0 is for common years, row 1 for leap years. Column m - 1 holds the days before month m, and
// the extra last column is the length of the year: it gives December its length and stops the
// month search in CivilFromTicks.
constexpr int32_t kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

[[noreturn]] void ThrowUnrepresentable() {
    Throw<ArgumentOutOfRangeException>("The added or subtracted value results in an un-representable DateTime.\nParameter name: value");
}

// Days from 0001-01-01 to 1 January of the given year, with leap days counted over the completed
// years. For 2024, y is 2023 and the sum is 738395 + 505 - 20 + 5 = 738885.
int64_t DaysBeforeYear(int64_t year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

struct Civil {
    int32_t year, month, day, dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks in turn, each leaving a smaller day remainder.
// Expects ticks from 0 to MaxTicks.
Civil CivilFromTicks(int64_t ticks) {
    int64_t days = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = days / 146097;
    days -= y400 * 146097;
    // The last century of a 400-year block is one day longer than 36524, so its final day would
    // divide to 4. For 31 December 400, days is 146096 and 146096 / 36524 = 4; the cap keeps it in
    // century 3. The single-year step below needs the same cap for day 366 of a leap year.
    int64_t y100 = std::min<int64_t>(days / 36524, 3);
    days -= y100 * 36524;
    int64_t y4 = days / 1461;
    days -= y4 * 1461;
    int64_t y1 = std::min<int64_t>(days / 365, 3);
    days -= y1 * 365;
    auto year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int32_t* table = kDaysBeforeMonth[DateTime::IsLeapYear(year) ? 1 : 0];
    // Finds the first month whose end lies beyond the zero-based day. Day 59 gives 29 February in
    // a leap year (59 < 60) but 1 March in a common one (59 >= 59).
    int32_t month = 1;
    while (days >= table[month]) ++month;
    return {year, month, static_cast<int32_t>(days - table[month - 1] + 1), static_cast<int32_t>(days + 1)};
}

int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// The local zone's offset from UTC at a UTC instant, in ticks.
int64_t LocalOffsetAt(int64_t utcTicks) {
    time_t seconds = static_cast<time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    struct tm local {};
    // A time the C library cannot convert is treated as having no offset from UTC.
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds and positive east of Greenwich, so adding the result to UTC gives
    // local time.
    return static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

DateTime AddUnits(const DateTime& date, double value, int64_t scale) {
    // NaN needs its own test, since the magnitude comparison below is false for it.
    if (std::isnan(value)) ThrowUnrepresentable();
    double milliseconds = value * (static_cast<double>(scale) / TimeSpan::TicksPerMillisecond);
    // Rounds to the nearest whole millisecond, halves away from zero, because the later cast
    // truncates. AddSeconds(1.0006) becomes 1000.6 + 0.5 = 1001.1, hence 1001 ms.
    milliseconds += milliseconds >= 0 ? 0.5 : -0.5;
    // Must come before the cast: converting a double outside the int64_t range is undefined. The
    // bound also keeps the multiplication back to ticks from overflowing, and it catches
    // infinities.
    if (std::fabs(milliseconds) > static_cast<double>(DateTime::MaxTicks / TimeSpan::TicksPerMillisecond)) ThrowUnrepresentable();
    return date.AddTicks(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// Pads with zeros up to width but never cuts digits off, so year 2024 at width 3 is still written
// as 2024.
void AppendNumber(std::u16string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    out.append(digits.begin(), digits.end());
}

void AppendOffset(std::u16string& out, int64_t offsetTicks) {
    out += offsetTicks < 0 ? u'-' : u'+';
    // Works on the magnitude, as the sign is already written; otherwise both the quotient and the
    // remainder could carry a minus. An offset of minus 330 minutes gives "-05:30", and any odd
    // seconds are dropped.
    int64_t minutes = std::llabs(offsetTicks) / TimeSpan::TicksPerMinute;
    AppendNumber(out, minutes / 60, 2);
    out += u':';
    AppendNumber(out, minutes % 60, 2);
}

// Walks the pattern one run of equal characters at a time; the run length picks the field width.
// Quotes and backslashes replace run with the number of pattern characters they consume, so the
// step at the end of the loop stays correct.
std::u16string FormatCustom(const DateTime& date, std::u16string_view format) {
    Civil civil = CivilFromTicks(date.m_Ticks);
    std::u16string out;
    for (std::size_t i = 0; i < format.size();) {
        char16_t c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        auto width = static_cast<int>(run);
        switch (c) {
        case u'y': AppendNumber(out, run <= 2 ? civil.year % 100 : civil.year, width); break;
        case u'M': AppendNumber(out, civil.month, std::min(width, 2)); break;
        case u'd': AppendNumber(out, civil.day, std::min(width, 2)); break;
        case u'H': AppendNumber(out, date.get_Hour(), std::min(width, 2)); break;
        // Maps 0-23 onto a 12-hour clock without a zero: 0 gives 11 % 12 + 1 = 12, and 13 gives 24
        // % 12 + 1 = 1.
        case u'h': AppendNumber(out, (date.get_Hour() + 11) % 12 + 1, std::min(width, 2)); break;
        case u'm': AppendNumber(out, date.get_Minute(), std::min(width, 2)); break;
        case u's': AppendNumber(out, date.get_Second(), std::min(width, 2)); break;
        case u'f': {
            if (run > 7) Throw<FormatException>("Input string was not in a correct format.");
            int64_t fraction = date.m_Ticks % TimeSpan::TicksPerSecond;
            // Cuts the seven-digit fraction down to run digits without rounding. With "fff",
            // 1234567 is divided by 10 four times and leaves 123.
            for (std::size_t k = run; k < 7; ++k) fraction /= 10;
            AppendNumber(out, fraction, width);
            break;
        }
        case u't': out += date.get_Hour() < 12 ? (run == 1 ? u"A" : u"AM") : (run == 1 ? u"P" : u"PM"); break;
        case u'\'': case u'"': {
            // The search starts after the opening quote, so an empty pair adds nothing.
            // Backslashes have no special meaning inside quotes.
            std::size_t end = format.find(c, i + 1);
            if (end == std::u16string_view::npos) Throw<FormatException>("Cannot find a matching quote character for the character '" + std::string(1, static_cast<char>(c)) + "'.");
            out += format.substr(i + 1, end - i - 1);
            run = end - i + 1;
            break;
        }
        case u'\\':
            // A backslash at the very end writes nothing; stepping by 2 then passes the end of the
            // pattern, which also ends the loop.
            if (i + 1 < format.size()) out += format[i + 1];
            run = 2;
            break;
        default: out.append(run, c);
        }
        i += run;
    }
    return out;
}

// ---- Reading --------------------------------------------------------------------------------

struct Reader {
    std::u16string_view text;
    std::size_t i = 0;

    // Reads exactly the given count of digits. On failure the position and value are left
    // part-way, so callers give up on the text instead of trying another form.
    bool Number(int digits, int32_t& value) {
        value = 0;
        for (int k = 0; k < digits; ++k, ++i) {
            if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return false;
            value = value * 10 + (text[i] - u'0');
        }
        return true;
    }
    bool Take(char16_t c) {
        if (i < text.size() && text[i] == c) { ++i; return true; }
        return false;
    }
    bool AtEnd() const { return i == text.size(); }
};

// The month test has to precede DaysInMonth, which throws for a month outside 1 to 12. The short
// circuit lets TryParse return false for such text.
bool ValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DateTime::DaysInMonth(year, month);
}

// The clock part "HH:mm[:ss[.f...]]" after the date.
bool ReadClock(Reader& reader, int64_t& ticks) {
    int32_t hour = 0, minute = 0, second = 0;
    if (!reader.Number(2, hour) || !reader.Take(u':') || !reader.Number(2, minute)) return false;
    // Seconds are optional, but once the second colon is taken two digits must follow.
    if (reader.Take(u':') && !reader.Number(2, second)) return false;
    if (hour > 23 || minute > 59 || second > 59) return false;
    ticks = hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
    if (reader.Take(u'.')) {
        int64_t fraction = 0, scale = TimeSpan::TicksPerSecond;
        int digits = 0;
        for (; !reader.AtEnd() && reader.text[reader.i] >= u'0' && reader.text[reader.i] <= u'9'; ++reader.i, ++digits) {
            // Each digit is worth a tenth of the one before: ".5" adds 5 * 1000000 ticks. Digits
            // past the seventh are below one tick; they are consumed but have no effect.
            if (digits < 7) { scale /= 10; fraction += (reader.text[reader.i] - u'0') * scale; }
        }
        if (digits == 0) return false;
        ticks += fraction;
    }
    return true;
}

// "yyyy-MM-dd[THH:mm[:ss[.fffffff]]][Z|+hh:mm|-hh:mm]" or "MM/dd/yyyy[ HH:mm[:ss]]".
bool ParseDate(std::u16string_view text, DateTime& result) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    Reader reader{text};
    int32_t year = 0, month = 0, day = 0;
    // A dash after four characters selects the year-first form; everything else is tried as
    // month/day/year.
    bool iso = text.size() >= 5 && text[4] == u'-';
    if (iso) {
        if (!reader.Number(4, year) || !reader.Take(u'-') || !reader.Number(2, month) || !reader.Take(u'-') || !reader.Number(2, day))
            return false;
    } else if (!reader.Number(2, month) || !reader.Take(u'/') || !reader.Number(2, day) || !reader.Take(u'/') ||
               !reader.Number(4, year)) {
        return false;
    }
    // Must pass before the month table is indexed with month - 1 below.
    if (!ValidDate(year, month, day)) return false;
    int64_t ticks = (DaysBeforeYear(year) + kDaysBeforeMonth[DateTime::IsLeapYear(year) ? 1 : 0][month - 1] + day - 1) *
                    TimeSpan::TicksPerDay;
    int64_t clock = 0;
    // The clock may be absent, leaving midnight, but a separator commits the text to a valid
    // clock.
    if ((reader.Take(iso ? u'T' : u' ')) && !ReadClock(reader, clock)) return false;
    ticks += clock;
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (iso && reader.Take(u'Z')) {
        kind = DateTimeKind::Utc;
    } else if (iso && !reader.AtEnd() && (reader.text[reader.i] == u'+' || reader.text[reader.i] == u'-')) {
        bool minus = reader.text[reader.i++] == u'-';
        int32_t hours = 0, minutes = 0;
        if (!reader.Number(2, hours) || !reader.Take(u':') || !reader.Number(2, minutes) || hours > 14 || minutes > 59) return false;
        int64_t offset = (hours * 60 + minutes) * TimeSpan::TicksPerMinute;
        // A positive offset means the written time is ahead of UTC, so it is subtracted: 01:00 at
        // +02:00 is 23:00 UTC on the previous day.
        int64_t utc = ticks - (minus ? -offset : offset);
        // The offset can push a date at either end of the calendar out of range, such as
        // 0001-01-01T00:00+01:00.
        if (utc < 0 || utc > DateTime::MaxTicks) return false;
        // The written offset is not kept: the instant is re-expressed in this machine's zone with
        // kind Local. The result is stored before the trailing-text check, so it may be set even
        // when false is returned.
        result = DateTime{utc, DateTimeKind::Utc}.ToLocalTime();
        return reader.AtEnd();
    }
    if (!reader.AtEnd()) return false;
    result = DateTime{ticks, kind};
    return true;
}

std::u16string FormatBoxed(Object* boxed, std::u16string_view format) {
    return std::u16string(Unbox<DateTime>(boxed).ToString(format)->View());
}
}  // namespace

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    if (ticks < 0 || ticks > MaxTicks) Throw<ArgumentOutOfRangeException>("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.\nParameter name: ticks");
    return DateTime{ticks, kind};
}

DateTime DateTime::FromDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                            int32_t millisecond, DateTimeKind kind) {
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        Throw<ArgumentOutOfRangeException>("Year, Month, and Day parameters describe an un-representable DateTime.");
    // The same day count as in ParseDate; the validation above guarantees that month - 1 is a
    // valid column.
    int64_t days = DaysBeforeYear(year) + kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0][month - 1] + day - 1;
    return DateTime{days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                        second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond,
                    kind};
}

void DateTime::SetClock(Clock clock) { g_UtcClock.store(clock, std::memory_order_release); }

DateTime DateTime::get_UtcNow() {
    // Loaded once into a local, so the null test and the call use the same pointer even if
    // SetClock runs in between.
    Clock clock = g_UtcClock.load(std::memory_order_acquire);
    return DateTime{clock != nullptr ? clock() : SystemUtcTicks(), DateTimeKind::Utc};
}

DateTime DateTime::get_Now() { return get_UtcNow().ToLocalTime(); }
// Midnight of the local date; get_Date keeps the Local kind.
DateTime DateTime::get_Today() { return get_Now().get_Date(); }

bool DateTime::IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) Throw<ArgumentOutOfRangeException>("Month must be between one and twelve.\nParameter name: month");
    const int32_t* table = kDaysBeforeMonth[IsLeapYear(year) ? 1 : 0];
    // Neighbouring running totals differ by the month's length: 60 - 31 = 29 for February in a
    // leap year.
    return table[month] - table[month - 1];
}

DateTime DateTime::Parse(const Ref<String>& text) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: s");
    DateTime result;
    if (!ParseDate(text->View(), result)) Throw<FormatException>("String was not recognized as a valid DateTime.");
    return result;
}

bool DateTime::TryParse(const Ref<String>& text, DateTime& result) {
    // Reset first so that a failed call leaves the default value. Parsing goes into a separate
    // variable because ParseDate can write its result and still fail.
    result = DateTime{};
    DateTime parsed;
    if (text.IsNull() || !ParseDate(text->View(), parsed)) return false;
    result = parsed;
    return true;
}

int32_t DateTime::get_Year() const { return CivilFromTicks(m_Ticks).year; }
int32_t DateTime::get_Month() const { return CivilFromTicks(m_Ticks).month; }
int32_t DateTime::get_Day() const { return CivilFromTicks(m_Ticks).day; }
int32_t DateTime::get_DayOfYear() const { return CivilFromTicks(m_Ticks).dayOfYear; }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, as the sum could
    // overflow for extreme arguments.
    if (ticks > MaxTicks - m_Ticks || ticks < -m_Ticks) ThrowUnrepresentable();
    return DateTime{m_Ticks + ticks, m_Kind};
}

DateTime DateTime::AddMilliseconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddSeconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerSecond); }
DateTime DateTime::AddMinutes(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMinute); }
DateTime DateTime::AddHours(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerHour); }
DateTime DateTime::AddDays(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerDay); }

DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000) Throw<ArgumentOutOfRangeException>("Months value must be between +/-120000.\nParameter name: months");
    Civil civil = CivilFromTicks(m_Ticks);
    // Counts months from year 0 so that year carries fall out of one division. 31 January 2024
    // plus 1 gives 24288 + 0 + 1 = 24289, which is year 2024, month 2, and the day becomes min(31,
    // 29) = 29.
    int64_t index = static_cast<int64_t>(civil.year) * 12 + (civil.month - 1) + months;
    auto year = static_cast<int32_t>(index / 12);
    int32_t month = static_cast<int32_t>(index % 12) + 1;
    // Also stops negative indexes, whose remainder would not give a valid month, before
    // DaysInMonth sees them.
    if (year < 1 || year > 9999) ThrowUnrepresentable();
    int32_t day = std::min(civil.day, DaysInMonth(year, month));
    DateTime date = FromDate(year, month, day, 0, 0, 0, 0, m_Kind);
    // FromDate produced midnight, so the original time of day is put back down to the tick.
    return DateTime{date.m_Ticks + m_Ticks % TimeSpan::TicksPerDay, m_Kind};
}

// An Unspecified value is treated as local time here, whereas ToLocalTime treats it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (m_Kind == DateTimeKind::Utc) return *this;
    // The offset at the instant this local time stands for (found from a first guess).
    int64_t guess = m_Ticks - LocalOffsetAt(m_Ticks);
    // The second lookup corrects a guess made on the wrong side of a zone change. If the offset
    // goes from +1 to +2 at 01:00 UTC, local 01:30 is first looked up as 01:30 UTC (+2), giving
    // 23:30; the offset there is +1, so the answer is 00:30.
    int64_t utc = m_Ticks - LocalOffsetAt(guess);
    // Near the ends of the calendar the result is clamped instead of throwing.
    return DateTime{std::clamp<int64_t>(utc, 0, MaxTicks), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (m_Kind == DateTimeKind::Local) return *this;
    int64_t local = m_Ticks + LocalOffsetAt(m_Ticks);
    return DateTime{std::clamp<int64_t>(local, 0, MaxTicks), DateTimeKind::Local};
}

Ref<String> DateTime::ToString() const { return ToString(u""); }

Ref<String> DateTime::ToString(std::u16string_view format) const {
    if (format.empty()) return String::New(FormatCustom(*this, u"MM/dd/yyyy HH:mm:ss"));
    // Only longer formats are custom patterns. A single letter is a standard format, so "d" means
    // the short date and not the day number.
    if (format.size() > 1) return String::New(FormatCustom(*this, format));
    switch (format[0]) {
    case u'o': case u'O': {
        std::u16string text = FormatCustom(*this, u"yyyy-MM-dd'T'HH:mm:ss.fffffff");
        if (m_Kind == DateTimeKind::Utc) text += u'Z';
        else if (m_Kind == DateTimeKind::Local) AppendOffset(text, LocalOffsetAt(ToUniversalTime().m_Ticks));
        return String::New(text);
    }
    case u's': return String::New(FormatCustom(*this, u"yyyy-MM-dd'T'HH:mm:ss"));
    // The Z is quoted literal text; the stored time is written as it is, without conversion to
    // UTC.
    case u'u': return String::New(FormatCustom(*this, u"yyyy-MM-dd HH:mm:ss'Z'"));
    case u'd': return String::New(FormatCustom(*this, u"MM/dd/yyyy"));
    case u'g': return String::New(FormatCustom(*this, u"MM/dd/yyyy HH:mm"));
    case u'G': return String::New(FormatCustom(*this, u"MM/dd/yyyy HH:mm:ss"));
    case u't': return String::New(FormatCustom(*this, u"HH:mm"));
    case u'T': return String::New(FormatCustom(*this, u"HH:mm:ss"));
    default: Throw<FormatException>("Input string was not in a correct format.");
    }
}

// May be called repeatedly and from several threads; concurrent callers wait until the first
// registration has finished.
void RegisterDateTime() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        ClassOf<DateTimeKind>();
        ClassOf<DayOfWeek>();
        RegisterFormatter(DateTime::StaticClass(), &FormatBoxed);
    });
}

}  // namespace managed
