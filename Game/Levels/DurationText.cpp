/*
 * Builds every text in one shared builder: a format call first makes sure of the builder and the
 * unit words, then clears the builder, appends the parts and takes the result as a string. The
 * words are static and stay as first fetched, so a later change of language does not reach them.
 * Until a localisation exists the keys stand in for the words, and the next call tries again.
 */
#include "Game/Levels/DurationText.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"

MANAGED_REGISTER(Game::DurationText, Game::kGameImage, "", "DurationText")
{
    // Abstract and sealed together are the .NET form of a static class.
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(builder);
    MANAGED_STATIC_FIELD(hour);
    MANAGED_STATIC_FIELD(hours);
    MANAGED_STATIC_FIELD(minute);
    MANAGED_STATIC_FIELD(minutes);
    MANAGED_STATIC_FIELD(second);
    MANAGED_STATIC_FIELD(seconds);
    MANAGED_METHOD(FormatHoursMinutes);
    MANAGED_METHOD(FormatHoursMinutesSeconds);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<managed::StringBuilder> DurationText::builder;
Ref<String> DurationText::hour;
Ref<String> DurationText::hours;
Ref<String> DurationText::minute;
Ref<String> DurationText::minutes;
Ref<String> DurationText::second;
Ref<String> DurationText::seconds;

void DurationText::TakeUnitWords()
{
    // Made before the early returns below, since the append steps use the builder even when no
    // words could be fetched.
    if (builder.IsNull())
        builder = managed::New<managed::StringBuilder>();
    // One test serves for all six words, because they are fetched together.
    if (!hour.IsNull())
        return;
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    if (!localization)
        return;
    auto word = [&](const char* key) {
        return localization->GetEntry(String::FromUtf8(key), localization->currentLanguage)->text;
    };
    hour = word(kHourKey);
    hours = word(kHoursKey);
    minute = word(kMinuteKey);
    minutes = word(kMinutesKey);
    second = word(kSecondKey);
    seconds = word(kSecondsKey);
}

namespace
{
// The word itself, or its key while no localisation has given words.
Ref<String> Unit(const Ref<String>& word, const char* key) { return word.IsNull() ? String::FromUtf8(key) : word; }
}  // namespace

void DurationText::AppendHoursAndMinutes(managed::TimeSpan span, bool spaceAfterMinutes)
{
    builder->Clear();
    const int32_t h = span.get_Hours();
    const int32_t m = span.get_Minutes();
    // A part that is 0 is left out with its word, so a span of 0 leaves the builder empty here.
    if (h > 0)
        builder->Append(h)->Append(u' ')->Append(h == 1 ? Unit(hour, kHourKey) : Unit(hours, kHoursKey))->Append(u' ');
    if (m > 0)
    {
        builder->Append(m)->Append(u' ')->Append(m == 1 ? Unit(minute, kMinuteKey) : Unit(minutes, kMinutesKey));
        if (spaceAfterMinutes)
            builder->Append(u' ');
    }
}

Ref<String> DurationText::FormatHoursMinutes(managed::TimeSpan span)
{
    TakeUnitWords();
    AppendHoursAndMinutes(span, false);
    return builder->ToString();
}

Ref<String> DurationText::FormatHoursMinutesSeconds(managed::TimeSpan span)
{
    TakeUnitWords();
    AppendHoursAndMinutes(span, true);
    const int32_t s = span.get_Seconds();
    // Seconds are written even when 0, so this text is never empty; 3723 seconds read as 1 hour, 2
    // minutes and 3 seconds.
    builder->Append(s)->Append(u' ')->Append(s > 1 ? Unit(seconds, kSecondsKey) : Unit(second, kSecondKey));
    return builder->ToString();
}
}  // namespace Game
