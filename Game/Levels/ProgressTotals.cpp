// ProgressStore's totals over the level catalogue and its settings.
#include <ctime>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{

uint32_t CollectiblesInLevel(const Ref<String>& level)
{
    // The unsigned type lets the sum wrap on overflow, where a signed addition would be undefined
    // behaviour.
    return static_cast<uint32_t>(ProgressStore::GetCollectiblesFound(level));
}

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The stored "yyyy-MM-dd" date; false when the text is no such date.
bool ParseDate(const std::string& text, int32_t& year, int32_t& month, int32_t& day)
{
    char tail = 0;
    // The extra %c catches trailing text: "2010-05-07x" yields four conversions instead of three
    // and is refused. Checking the month here also keeps the table index below within 0 to 11.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || year < 1 || month < 1 ||
        month > 12 || day < 1)
        return false;
    // February has 29 days here, so the leap-year test on the return line must settle that day:
    // 2012-02-29 passes, 2011-02-29 does not.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[month - 1] && (month != 2 || day != 29 || IsLeapYear(year));
}
}  // namespace

int32_t ProgressStore::GetTotalCollectiblesFound()
{
    // Instance and its gameData must be set before this call, as neither is tested.
    Ref<GameDataRegistry> data = Instance->gameData;
    uint32_t sum = 0;
    Ref<GameDataRegistry::Episodes> episodes = data->get_Episodes();
    for (int32_t e = 0; e < episodes->get_Count(); ++e)
    {
        managed::List<Ref<LevelInfo>>& content = *(*episodes)[e]->content;
        for (int32_t i = 0; i < content.get_Count(); ++i)
            sum += CollectiblesInLevel(content[i]->name);
    }
    Ref<GameDataRegistry::LevelSets> sets = data->get_LevelSets();
    // Level sets and extra levels are counted under their display names, whereas the levels inside
    // episodes are counted under their name field.
    for (int32_t i = 0; i < sets->get_Count(); ++i)
        sum += CollectiblesInLevel((*sets)[i]->GetDisplayName());
    Ref<GameDataRegistry::ExtraLevels> extra = data->get_ExtraLevels();
    for (int32_t i = 0; i < extra->get_Count(); ++i)
        sum += CollectiblesInLevel((*extra)[i]->GetDisplayName());
    return static_cast<int32_t>(sum);
}

void ProgressStore::HandleStateChanged(GameStateChange change)
{
    if (change.previousState == 4)
        Store->MakeBackupCopy();
}

// Reads and writes the local store directly, without access flags, so Store must be set first; a
// value never stored reads as false.
bool ProgressStore::GetVideoRecordingEnabled() { return Store->GetBool(ProgressKeys::KeyText(ProgressKeys::kVideoRecordingKey), false); }
void ProgressStore::SetVideoRecordingEnabled(bool value) { Store->SetBool(ProgressKeys::KeyText(ProgressKeys::kVideoRecordingKey), value); }

void ProgressStore::SetBirthDate(int32_t year, int32_t month, int32_t day)
{
    char text[16];
    // Zero padding gives the form ParseDate reads back: 7 May 2010 becomes "2010-05-07". The
    // numbers are not checked here, only when the text is parsed.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    SetString(ProgressKeys::KeyText(ProgressKeys::kBirthDateKey), String::FromUtf8(text), LocalStore);
}

bool ProgressStore::IsOldEnoughAt(int32_t year, int32_t month, int32_t day)
{
    Ref<String> key = ProgressKeys::KeyText(ProgressKeys::kBirthDateKey);
    if (!HasKey(key, LocalStore, nullptr))
        return true;
    Ref<String> text = GetString(key, String::Empty(), LocalStore, nullptr);
    int32_t birthYear = 0, birthMonth = 0, birthDay = 0;
    // Text that is no real date is treated like a missing birth date.
    if (!text || !ParseDate(text->ToUtf8(), birthYear, birthMonth, birthDay))
        return true;
    // Born 2012-02-29, the limit starts as 2025-02-29 and moves to 2025-03-01, so 28 February 2025
    // is still too early.
    int32_t limitYear = birthYear + 13, limitMonth = birthMonth, limitDay = birthDay;
    // A 29 February birth day counts from 1 March in a year without one.
    if (limitMonth == 2 && limitDay == 29 && !IsLeapYear(limitYear))
    {
        limitMonth = 3;
        limitDay = 1;
    }
    // The largest unit that differs decides. With a limit of 2023-05-07, 2023-04-30 fails on the
    // month although its day is higher, and the limit day itself passes.
    if (year != limitYear)
        return year > limitYear;
    if (month != limitMonth)
        return month > limitMonth;
    return day >= limitDay;
}

bool ProgressStore::IsOldEnough()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so May 2025 arrives as 125 and 4. The date
    // follows the device's local time zone.
    return IsOldEnoughAt(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

Ref<String> ProgressStore::GetLevelEntryName(Ref<LevelInfo> entry) { return entry->GetDisplayName(); }
}  // namespace Game
