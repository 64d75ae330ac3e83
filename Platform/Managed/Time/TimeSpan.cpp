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
    if (std::isnan(value)) Throw<ArgumentException>("TimeSpan does not accept floating point Not-a-Number values.");
    // Whole milliseconds, as the platform rounds intervals made from floating-point units.
    double milliseconds = value * (static_cast<double>(ticksPerUnit) / TimeSpan::TicksPerMillisecond);
    milliseconds += milliseconds >= 0 ? 0.5 : -0.5;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int64_t>::max() / TimeSpan::TicksPerMillisecond);
    if (milliseconds > kLimit || milliseconds < -kLimit)
        Throw<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond};
}

std::u16string Two(int64_t value) {
    return std::u16string{static_cast<char16_t>(u'0' + value / 10), static_cast<char16_t>(u'0' + value % 10)};
}

bool ReadNumber(std::u16string_view text, std::size_t& i, int64_t max, int64_t& value, int* digits = nullptr) {
    std::size_t start = i;
    value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++] - u'0');
        if (value > max) return false;
    }
    if (digits != nullptr) *digits = static_cast<int>(i - start);
    return i > start;
}

// "[-][d.]hh:mm[:ss[.fffffff]]" or "[-]d"; false for anything else or out of range.
bool ParseSpan(std::u16string_view text, TimeSpan& result) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    std::size_t i = 0;
    bool negative = i < text.size() && text[i] == u'-';
    if (negative) ++i;
    int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!ReadNumber(text, i, 10675199, first)) return false;
    if (i == text.size()) {
        days = first;
    } else {
        if (text[i] == u'.') {
            days = first;
            ++i;
            if (!ReadNumber(text, i, 23, hours)) return false;
        } else {
            if (first > 23) return false;
            hours = first;
        }
        if (i >= text.size() || text[i++] != u':' || !ReadNumber(text, i, 59, minutes)) return false;
        if (i < text.size()) {
            if (text[i++] != u':' || !ReadNumber(text, i, 59, seconds)) return false;
            if (i < text.size()) {
                int digits = 0;
                if (text[i++] != u'.' || !ReadNumber(text, i, 9999999, fraction, &digits) || digits > 7) return false;
                for (int d = digits; d < 7; ++d) fraction *= 10;
            }
        }
        if (i != text.size()) return false;
    }
    int64_t ticks = days * TimeSpan::TicksPerDay + hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
                    seconds * TimeSpan::TicksPerSecond + fraction;
    result = TimeSpan{negative ? -ticks : ticks};
    return true;
}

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
    if (!ParseSpan(text->View(), result)) Throw<FormatException>("String was not recognized as a valid TimeSpan.");
    return result;
}

bool TimeSpan::TryParse(const Ref<String>& text, TimeSpan& result) {
    result = TimeSpan{};
    if (text.IsNull()) return false;
    TimeSpan parsed;
    if (!ParseSpan(text->View(), parsed)) return false;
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
    if (__builtin_sub_overflow(m_Ticks, other.m_Ticks, &difference))
        Throw<OverflowException>("TimeSpan overflowed because the duration is too long.");
    return TimeSpan{difference};
}

TimeSpan TimeSpan::Negate() const {
    if (m_Ticks == std::numeric_limits<int64_t>::min()) Throw<OverflowException>("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan{-m_Ticks};
}

TimeSpan TimeSpan::Duration() const { return m_Ticks < 0 ? Negate() : *this; }

Ref<String> TimeSpan::ToString() const {
    std::u16string text;
    // Work on the magnitude as unsigned, so that the smallest value has one too.
    uint64_t magnitude = m_Ticks < 0 ? ~static_cast<uint64_t>(m_Ticks) + 1 : static_cast<uint64_t>(m_Ticks);
    if (m_Ticks < 0) text += u'-';
    uint64_t days = magnitude / TicksPerDay;
    if (days > 0) {
        std::string digits = std::to_string(days);
        text.append(digits.begin(), digits.end());
        text += u'.';
    }
    text += Two(magnitude / TicksPerHour % 24) + u":" + Two(magnitude / TicksPerMinute % 60) + u":" +
            Two(magnitude / TicksPerSecond % 60);
    if (uint64_t fraction = magnitude % TicksPerSecond) {
        std::string digits = std::to_string(fraction + TicksPerSecond).substr(1);  // seven digits
        text += u'.';
        text.append(digits.begin(), digits.end());
    }
    return String::New(text);
}

void RegisterTimeSpan() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { RegisterFormatter(TimeSpan::StaticClass(), &FormatSpan); });
}

}  // namespace managed
