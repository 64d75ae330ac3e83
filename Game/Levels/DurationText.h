#pragma once
// DurationText: a time span as localised text of hours, minutes and seconds with their unit words
// ("1 hour 3 minutes "). The six unit words are taken from the localisation once, on first use
// with a localisation present. Main thread only: one builder serves every call.
#include "Platform/Managed/Text/StringBuilder.h"
#include "Platform/Managed/Time/TimeSpan.h"

namespace Game
{
class DurationText final : public managed::Object
{
    MANAGED_CLASS(DurationText, managed::Object)
public:
    static constexpr const char* kHourKey = "DurationHour";
    static constexpr const char* kHoursKey = "DurationHours";
    static constexpr const char* kMinuteKey = "DurationMinute";
    static constexpr const char* kMinutesKey = "DurationMinutes";
    static constexpr const char* kSecondKey = "DurationSecond";
    static constexpr const char* kSecondsKey = "DurationSeconds";

    // Whole days are dropped: 25 hours read as 1 hour.
    static managed::Ref<managed::String> FormatHoursMinutes(managed::TimeSpan span);
    static managed::Ref<managed::String> FormatHoursMinutesSeconds(managed::TimeSpan span);

    static managed::Ref<managed::StringBuilder> builder;
    static managed::Ref<managed::String> hour;
    static managed::Ref<managed::String> hours;
    static managed::Ref<managed::String> minute;
    static managed::Ref<managed::String> minutes;
    static managed::Ref<managed::String> second;
    static managed::Ref<managed::String> seconds;

private:
    static void TakeUnitWords();
    static void AppendHoursAndMinutes(managed::TimeSpan span, bool spaceAfterMinutes);
};
}  // namespace Game
