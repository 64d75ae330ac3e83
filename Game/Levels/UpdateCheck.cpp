/*
 * Decides from a short configuration text whether the installed version is up to date (0), behind
 * but allowed (1), below the required version with time left (2) or out of time (3); -1 means no
 * decision. Evaluate lets Parse fill the static fields and fix the deadline, then compares
 * versions and removes a deadline no longer needed. The fields are shared state: Parse resets only
 * the status, so a key absent from a text keeps its earlier value. ProgressStore carries the
 * deadline from one run to the next.
 */
#include "Game/Levels/UpdateCheck.h"

#include <limits>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/UpdateAgent.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/SystemInfo.h"

MANAGED_REGISTER(Game::UpdateCheck, Game::kGameImage, "", "UpdateCheck")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(hasDeadline);
    MANAGED_STATIC_FIELD(enabled);
    MANAGED_STATIC_FIELD(latestVersion);
    MANAGED_STATIC_FIELD(requiredVersion);
    MANAGED_STATIC_FIELD(graceInterval);
    MANAGED_STATIC_FIELD(minOsVersion);
    MANAGED_STATIC_FIELD(minOsVersionOther);
    MANAGED_STATIC_FIELD(ageQueryCancellable);
    MANAGED_STATIC_FIELD(genderOptional);
    MANAGED_STATIC_FIELD(status);
    MANAGED_METHOD(Evaluate);
    MANAGED_METHOD(Parse);
    MANAGED_METHOD(GetStatus);
    MANAGED_METHOD(SetStatus);
    MANAGED_METHOD(GetSecondsUntilDeadline);
    MANAGED_METHOD(GetLatestVersion);
    MANAGED_METHOD(GetRequiredVersion);
    MANAGED_METHOD(IsAgeQueryCancellable);
    MANAGED_METHOD(IsGenderRequired);
    MANAGED_METHOD(ParseVersion);
    MANAGED_METHOD(IsOsAtLeast);
}

namespace Game
{
using managed::DateTime;
using managed::Ref;
using managed::String;

DateTime UpdateCheck::deadline = DateTime::get_Now();
bool UpdateCheck::hasDeadline = false;
bool UpdateCheck::enabled = false;
Ref<String> UpdateCheck::latestVersion;
Ref<String> UpdateCheck::requiredVersion;
int32_t UpdateCheck::graceInterval = -1;
Ref<String> UpdateCheck::minOsVersion;
Ref<String> UpdateCheck::minOsVersionOther;
bool UpdateCheck::ageQueryCancellable = true;
bool UpdateCheck::genderOptional = true;
int32_t UpdateCheck::status = 0;

namespace
{
std::string TrimmedUpdateText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // A character other than blank space exists at this point, so the search from the end finds
    // one too.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> SplitUpdateText(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last separator is a part even when empty: "1.2." has three parts, and a
    // text without separators has one.
    parts.push_back(text.substr(start));
    return parts;
}

int32_t VersionPart(const std::string& text)
{
    int32_t value = 0;
    // A part that is no number counts as 0, so "1.x.3" reads as 1, 0, 3.
    return managed::Int32::TryParse(String::FromUtf8(text), value) ? value : 0;
}

// The first three parts of a.b.c; with `fillMissing` a missing part is 0, else exactly three are
// needed.
bool VersionParts(const std::string& text, int32_t parts[3], bool fillMissing)
{
    const std::vector<std::string> fields = SplitUpdateText(text, '.');
    // On false the parts stay unset and must not be used. With `fillMissing`, "15" becomes 15, 0,
    // 0 and fields after the third are ignored.
    if (!fillMissing && fields.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        parts[i] = i < fields.size() ? VersionPart(fields[i]) : 0;
    return true;
}

int64_t VersionNumber(const int32_t parts[3])
{
    // 1.2.3 becomes 10203. The order holds while the second and third parts stay below 100, since
    // 1.100.0 and 2.0.0 both give 20000. The 64-bit products cannot overflow for int32 parts.
    return static_cast<int64_t>(parts[0]) * 10000 + static_cast<int64_t>(parts[1]) * 100 + parts[2];
}

int32_t FittedVersion(int64_t number)
{
    // A number outside int32 becomes 0, which Evaluate treats as no version: 300000.0.0 would be
    // 3000000000.
    return number > std::numeric_limits<int32_t>::max() || number < std::numeric_limits<int32_t>::min()
               ? 0
               : static_cast<int32_t>(number);
}

std::string UpdateTextOf(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }

Ref<String> DeadlineKeyText() { return String::FromUtf8(UpdateAgent::kDeadlineKey); }
}  // namespace

bool UpdateCheck::IsEditor() { return ZelvoEngine::Application::get_isEditor(); }

// Puts the fields back to their starting values; a deadline saved in ProgressStore is not touched.
void UpdateCheck::Reset()
{
    deadline = DateTime::get_Now();
    hasDeadline = false;
    enabled = false;
    latestVersion = nullptr;
    requiredVersion = nullptr;
    graceInterval = -1;
    minOsVersion = nullptr;
    minOsVersionOther = nullptr;
    ageQueryCancellable = true;
    genderOptional = true;
    status = 0;
}

void UpdateCheck::AssignPair(const std::string& key, const std::string& value)
{
    auto readBool = [&](bool& field) {
        if (!managed::Boolean::TryParse(String::FromUtf8(value), field))
        {
            // An unreadable value counts as false, even for the two switches that start out true.
            field = false;
            ZelvoEngine::Debug::Break();
        }
    };
    // Keys must match exactly, and unknown ones are ignored.
    if (key == kGenderOptionalKey)
        readBool(genderOptional);
    else if (key == kAgeQueryCancellableKey)
        readBool(ageQueryCancellable);
    else if (key == kUpdateCheckEnabledKey)
        readBool(enabled);
    else if (key == kGraceIntervalKey)
    {
        if (!managed::Int32::TryParse(String::FromUtf8(value), graceInterval))
        {
            // An interval of 0 puts the deadline at the present moment, whereas a negative one
            // sets none.
            graceInterval = 0;
            ZelvoEngine::Debug::Break();
        }
    }
    else if (key == kLatestVersionKey)
        latestVersion = String::FromUtf8(value);
    else if (key == kRequiredVersionKey)
        requiredVersion = String::FromUtf8(value);
    else if (key == kMinOsVersionKey)
        minOsVersion = String::FromUtf8(value);
    else if (key == kMinOsVersionOtherKey)
        minOsVersionOther = String::FromUtf8(value);
}

void UpdateCheck::Parse(Ref<String> text)
{
    // This stands until Evaluate reaches a decision, so its early returns report -1.
    status = -1;
    const std::string content = UpdateTextOf(text);
    const size_t open = content.find('{');
    // The first closing brace ends the list, so braces cannot be nested; text outside the pair is
    // ignored.
    const size_t close = content.find('}');
    if (open == std::string::npos || close == std::string::npos || open > close)
    {
        ZelvoEngine::Debug::Break();
        return;
    }
    for (const std::string& pair : SplitUpdateText(content.substr(open + 1, close - open - 1), ','))
    {
        const std::vector<std::string> halves = SplitUpdateText(pair, ':');
        // A pair needs exactly one colon, so a value containing a colon is skipped, and one
        // containing a comma is cut apart by the outer split. Quotes are not removed and would
        // become part of the key or value.
        if (halves.size() == 2)
            AssignPair(TrimmedUpdateText(halves[0]), TrimmedUpdateText(halves[1]));
    }
    // Tested after the whole list is read, because the pairs may come in any order.
    if (!enabled || IsEditor())
        return;
    FixDeadline();
}

void UpdateCheck::FixDeadline()
{
    Ref<String> key = DeadlineKeyText();
    // A saved deadline takes precedence over the interval, so running the check again does not
    // push the date back.
    if (ProgressStore::HasKey(key, ProgressStore::LocalStore, nullptr))
    {
        DateTime stored;
        if (DateTime::TryParse(ProgressStore::GetString(key, String::Empty(), ProgressStore::LocalStore, nullptr), stored))
        {
            deadline = stored;
            hasDeadline = true;
        }
        return;
    }
    // A negative interval is none given: the deadline waits for a configuration that gives one.
    if (graceInterval < 0)
        return;
    const double secondsPerUnit = GameConfig::get_TestTimings() ? 1.0 : 3600.0;
    // The interval counts hours, or seconds with test timings: 48 gives 172800 s or 48 s. Working
    // in double keeps a large interval from overflowing.
    const double seconds = graceInterval * secondsPerUnit;
    const DateTime now = DateTime::get_Now();
    // A date past the end of the calendar cannot be represented, so an interval reaching beyond it
    // is cut to the last possible moment.
    const double secondsLeftInCalendar = static_cast<double>(DateTime::MaxTicks - now.m_Ticks) / managed::TimeSpan::TicksPerSecond;
    StoreDeadline(seconds < secondsLeftInCalendar ? now.AddSeconds(seconds) : DateTime::FromTicks(DateTime::MaxTicks, now.m_Kind));
}

void UpdateCheck::StoreDeadline(DateTime value)
{
    deadline = value;
    hasDeadline = true;
    // FixDeadline parses this text again on a later run.
    ProgressStore::SetString(DeadlineKeyText(), value.ToString(), ProgressStore::LocalStore);
}

int32_t UpdateCheck::Evaluate(Ref<String> text)
{
    // Without text the status and fields from an earlier evaluation stay as they were.
    if (!text || text->get_Length() == 0)
        return -1;
    Ref<String> current = GameConfig::get_StringB() ? GameConfig::get_StringB() : String::FromUtf8(kDefaultVersion);
    Parse(text);
    if (!enabled)
        return status;
    // As single numbers, installed 1.2.0 (10200) against required 1.1.0 (10100) and latest 1.3.0
    // (10300) gives status 1; installed 1.0.0 (10000) would give 2 or 3, depending on the
    // deadline.
    const int32_t installed = ParseVersion(current);
    const int32_t required = ParseVersion(requiredVersion);
    const int32_t latest = ParseVersion(latestVersion);
    // An absent version or one without exactly three parts reads as 0, and the -1 from Parse is
    // returned.
    if (installed <= 0 || required <= 0 || latest <= 0)
        return status;
    // A device whose system is too old for the update is treated as up to date. This returns
    // before the deadline clean-up at the end.
    if (!IsOsAtLeast(minOsVersion))
    {
        status = 0;
        return 0;
    }
    Ref<String> overrideKey = String::FromUtf8(kUpdateStatusOverrideKey);
    // The override works once, as its key is deleted after reading. A value outside 0 to 3 leaves
    // the status at -1. The deadline moves to 60 s from now, so a forced 2 counts down for a
    // minute.
    if (GameConfig::get_FlagD() && ProgressStore::HasKey(overrideKey, ProgressStore::LocalStore, nullptr))
    {
        const int32_t forced = ProgressStore::GetInt(overrideKey, -1, ProgressStore::LocalStore, nullptr);
        if (forced >= 0 && forced <= 3)
            status = forced;
        ProgressStore::DeleteKey(overrideKey, ProgressStore::LocalStore);
        StoreDeadline(DateTime::get_Now().AddSeconds(60));
    }
    else if (installed >= latest)
        status = 0;
    else if (installed >= required)
        status = 1;
    else
        status = GetSecondsUntilDeadline() == 0 ? 3 : 2;
    Ref<String> deadlineKey = DeadlineKeyText();
    // A version that is still allowed needs no deadline. Removing the saved one lets a later
    // required update start its own grace period instead of inheriting an old date.
    if (!IsEditor() && (status == 0 || status == 1) && ProgressStore::HasKey(deadlineKey, ProgressStore::LocalStore, nullptr))
    {
        ProgressStore::DeleteKey(deadlineKey, ProgressStore::LocalStore);
        hasDeadline = false;
    }
    return status;
}

int32_t UpdateCheck::GetSecondsUntilDeadline()
{
    // The largest int32 stands for no deadline, so a required update then gets status 2, not 3.
    if (!hasDeadline)
        return std::numeric_limits<int32_t>::max();
    // Division drops the fraction: 90.5 s left gives 90, and 0.9 s gives 0, which callers take as
    // passed.
    const int64_t seconds = (deadline.m_Ticks - DateTime::get_Now().m_Ticks) / managed::TimeSpan::TicksPerSecond;
    if (seconds <= 0)
        return 0;
    return seconds > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(seconds);
}

int32_t UpdateCheck::ParseVersion(Ref<String> text)
{
    int32_t parts[3];
    // Exactly three parts are required here: "1.2.3" gives 10203 but "1.2" gives 0.
    if (!VersionParts(UpdateTextOf(text), parts, false))
        return 0;
    return FittedVersion(VersionNumber(parts));
}

int32_t UpdateCheck::VersionToInt(int32_t a, int32_t b, int32_t c)
{
    const int32_t parts[3] = {a, b, c};
    return FittedVersion(VersionNumber(parts));
}

bool UpdateCheck::IsOsAtLeast(Ref<String> minimum)
{
    // The system's version follows its name ("Linux 6.1"); further words after it are ignored.
    std::string os = UpdateTextOf(ZelvoEngine::SystemInfo::get_operatingSystem());
    const size_t space = os.find(' ');
    // "Linux 6.1" leaves "6.1", which counts as 6.1.0. Without a space nothing is left and the
    // version reads as 0.0.0.
    os = space == std::string::npos ? std::string() : os.substr(space + 1);
    os = os.substr(0, os.find(' '));
    int32_t device[3], wanted[3];
    VersionParts(os, device, true);
    // An absent minimum reads as 0.0.0. A minimum of "6" is 60000, which 6.1 meets with 60100.
    VersionParts(UpdateTextOf(minimum), wanted, true);
    return VersionNumber(device) >= VersionNumber(wanted);
}
}  // namespace Game
