/*
 * Builds, parses, prints and adds up intervals held as one signed 64-bit count of ticks. The
 * floating-point factories share FromUnits, which rounds to whole milliseconds, and Parse and
 * TryParse share ParseSpan, whose three-way result one turns into exceptions and the other into
 * false. Sums, differences and negations that leave the 64-bit range throw instead of wrapping.
 * Parsing and printing both work on an unsigned magnitude, because the smallest value has no
 * positive counterpart in int64_t. RegisterTimeSpan connects ToString to composite formatting.
 */
#include "Platform/Managed/Time/TimeSpan.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <string>

#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Boxing.h"

MANAGED_REGISTER(managed::TimeSpan, ::managed::kCorlibImageName, "System", "TimeSpan")
{
    builder.Serializable();
    MANAGED_FIELD(m_Ticks).Private();
    MANAGED_METHOD(FromTicks);
    MANAGED_METHOD(FromMilliseconds);
    MANAGED_METHOD(FromSeconds);
    MANAGED_METHOD(FromMinutes);
    MANAGED_METHOD(FromHours);
    MANAGED_METHOD(FromDays);
    MANAGED_METHOD(Parse);
    MANAGED_METHOD(TryParse);
}

namespace managed {

namespace {
TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // Must come before the range check: comparisons with NaN are false, so NaN would pass it and
    // reach the integer cast.
    if (std::isnan(value)) Throw<ArgumentException>("TimeSpan does not accept floating point Not-a-Number values.");
    // Whole milliseconds, as the platform rounds intervals made from floating-point units.
    double milliseconds = value * (static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond);
    // The cast below truncates toward zero, so adding half with the matching sign rounds to
    // nearest, halves away from zero: 0.4 becomes 0.9 and gives 0, while -0.6 becomes -1.1 and
    // gives -1.
    milliseconds += milliseconds >= 0 ? 0.5 : -0.5;
    // The largest count of whole milliseconds whose ticks fit int64_t. It is small enough for a
    // double to hold exactly, so any value that passes can be cast and multiplied without
    // overflow.
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond);
    if (milliseconds > kLimit || milliseconds < -kLimit)
        Throw<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond};
}

// Writes exactly two digits, so the value must lie in 0 to 99; callers reduce it with % 24 or % 60
// first.
std::u16string Two(int64_t value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10), static_cast<char16_t>(u'0' + value % 10)};
}

enum class SpanText { Valid, Malformed, OutOfRange };

// Reads a run of digits (at least one). A value above `max` marks `outOfRange` and still
// consumes its digits, so that malformed text is told apart from a component out of range.
bool ReadNumber(std::u16string_view text, std::size_t& i, int64_t max, int64_t& value, bool& outOfRange, int* digits = nullptr) {
    std::size_t start = i;
    value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        // Once the value exceeds max it stops growing, so a digit run of any length cannot
        // overflow it. With max 23, "257" goes 2, 25 and stays at 25, still above max.
        if (value <= max) value = value * 10 + (text[i] - u'0');
        ++i;
    }
    if (value > max) outOfRange = true;
    // Counts leading zeros too, which the value alone cannot show.
    if (digits != nullptr) *digits = static_cast<int>(i - start);
    return i > start;
}

// "[-][d.]hh:mm[:ss[.fffffff]]" or "[-]d". A component past its range (hours past 23, minutes
// or seconds past 59, more than seven fraction digits, a total beyond the range of ticks) is
// out of range; anything else that does not fit the form is malformed.
SpanText ParseSpan(std::u16string_view text, TimeSpan& result) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == u'-';
    if (negative) ++i;
    constexpr int64_t kMaxDays = 10675199;
    int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    bool outOfRange = false;
    // It is not yet known whether this number is days or hours, so it is read against the larger
    // limit of days.
    if (!ReadNumber(text, i, kMaxDays, first, outOfRange)) return SpanText::Malformed;
    if (i == text.size()) {
        days = first;
    } else {
        if (text[i] == u'.') {
            days = first;
            ++i;
            if (!ReadNumber(text, i, 23, hours, outOfRange)) return SpanText::Malformed;
        } else {
            // No dot follows, so the number was hours and gets the tighter limit now: the 24 of
            // "24:00" passed as days but is out of range here.
            if (first > 23) outOfRange = true;
            hours = first;
        }
        // The order of the tests matters: the length is checked before the character is read, and
        // i++ steps past the separator so that ReadNumber starts on a digit.
        if (i >= text.size() || text[i++] != u':' || !ReadNumber(text, i, 59, minutes, outOfRange)) return SpanText::Malformed;
        if (i < text.size()) {
            if (text[i++] != u':' || !ReadNumber(text, i, 59, seconds, outOfRange)) return SpanText::Malformed;
            if (i < text.size()) {
                int digits = 0;
                if (text[i++] != u'.' || !ReadNumber(text, i, 9999999, fraction, outOfRange, &digits)) return SpanText::Malformed;
                // The value limit misses leading zeros: "00000001" is only 1 but has eight digits.
                if (digits > 7) outOfRange = true;
                // Scales a short fraction to ticks: "5" is one digit, so 5 is multiplied by ten
                // six times and becomes 5000000, half a second.
                for (int d = digits; d < 7; ++d) fraction *= 10;
            }
        }
        if (i != text.size()) return SpanText::Malformed;
    }
    // Tested only after the whole text has matched the form, so "25:00:xx" is reported as
    // malformed despite its hours.
    if (outOfRange) return SpanText::OutOfRange;
    // Each component is in range, so the magnitude fits unsigned; the negative side holds one more tick.
    uint64_t magnitude = static_cast<uint64_t>(days * TimeSpan::TicksPerDay) + static_cast<uint64_t>(hours * TimeSpan::TicksPerHour) +
                         static_cast<uint64_t>(minutes * TimeSpan::TicksPerMinute) +
                         static_cast<uint64_t>(seconds * TimeSpan::TicksPerSecond) + static_cast<uint64_t>(fraction);
    constexpr uint64_t kMaxTicks = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Components can be valid one by one and still add up to too much, as in "10675199.23:00:00".
    // A negative span may use one more tick, down to the minimum of int64_t.
    if (magnitude > kMaxTicks + (negative ? 1 : 0)) return SpanText::OutOfRange;
    // Negates in unsigned arithmetic, since a magnitude of 2^63 has no positive int64_t to negate.
    result = TimeSpan{negative ? static_cast<int64_t>(~magnitude + 1) : static_cast<int64_t>(magnitude)};
    return SpanText::Valid;
}

// The format argument is ignored, so a TimeSpan prints the same way whatever format the
// placeholder gives.
std::u16string FormatSpan(Object* boxed, std::u16string_view) { return std::u16string(Unbox<TimeSpan>(boxed).ToString()->View()); }
}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, TicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, TicksPerDay); }

TimeSpan TimeSpan::Parse(const Ref<String>& text) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: s");
    TimeSpan result;
    switch (ParseSpan(text->View(), result)) {
    case SpanText::Valid: return result;
    case SpanText::OutOfRange:
        Throw<OverflowException>("The TimeSpan could not be parsed because at least one of the numeric components is out of range or contains too many digits.");
    case SpanText::Malformed: break;
    }
    Throw<FormatException>("String was not recognized as a valid TimeSpan.");
}

bool TimeSpan::TryParse(const Ref<String>& text, TimeSpan& result) {
    // Cleared first, so that both failure paths leave zero in the caller's variable.
    result = TimeSpan{};
    if (text.IsNull()) return false;
    TimeSpan parsed;
    if (ParseSpan(text->View(), parsed) != SpanText::Valid) return false;
    result = parsed;
    return true;
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(m_Ticks, other.m_Ticks, &sum)) Throw<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{sum};
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t difference = 0;
    // Subtracts directly instead of adding the negated value: -1 minus the minimum is the maximum,
    // a valid result, although the minimum itself cannot be negated.
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &difference))
        Throw<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{difference};
}

TimeSpan TimeSpan::Negate() const {
    if (m_Ticks == std::numeric_limits<int64_t>::min()) Throw<OverflowException>("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan{-m_Ticks};
}

// Throws OverflowException for the minimum value, through Negate.
TimeSpan TimeSpan::Duration() const { return m_Ticks < 0 ? Negate() : *this; }

Ref<String> TimeSpan::ToString() const {
    std::u16string text;
    // Work on the magnitude as unsigned, so that the smallest value has one too.
    uint64_t magnitude = m_Ticks < 0 ? ~static_cast<uint64_t>(m_Ticks) + 1 : static_cast<uint64_t>(m_Ticks);
    if (m_Ticks < 0) text += u'-';
    uint64_t days = magnitude / TicksPerDay;
    // Hours wrap at 24 below, so whole days must be written here: 25.5 hours prints as
    // "1.01:30:00".
    if (days > 0) {
        std::string digits = std::to_string(days);
        text.append(digits.begin(), digits.end());
        text += u'.';
    }
    text += Two(magnitude / TicksPerHour % 24) + u":" + Two(magnitude / TicksPerMinute % 60) + u":" +
            Two(magnitude / TicksPerSecond % 60);
    if (uint64_t fraction = magnitude % TicksPerSecond) {
        // Adding 10000000 forces eight digits, and dropping the leading 1 keeps the zeros: 1 tick
        // becomes 10000001, then "0000001".
        std::string digits = std::to_string(fraction + TicksPerSecond).substr(1);  // seven digits
        text += u'.';
        text.append(digits.begin(), digits.end());
    }
    return String::New(text);
}

void RegisterTimeSpan() {
    // The formatter is registered once, however many callers or threads arrive here.
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { RegisterFormatter(TimeSpan::StaticClass(), &FormatSpan); });
}

}  // namespace managed
