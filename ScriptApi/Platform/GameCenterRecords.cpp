/*
 * Turns the records the shell fills in into the objects of the social API, and registers the four
 * record types with their fields and methods in the managed runtime. Each conversion builds a new
 * object from the record's own fields and leaves the record as it was. Flags become bools on the
 * way, and achievements and scores share one date helper. A profile can also be converted straight
 * into a slot of a caller's array.
 */
#include "ScriptApi/Platform/GameCenterRecords.h"

#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/PlayerProfile.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GcUserProfileData, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GcUserProfileData")
{
    MANAGED_FIELD(alias);
    MANAGED_FIELD(playerId);
    MANAGED_FIELD(isFriend);
    MANAGED_FIELD(image);
    MANAGED_METHOD(ToPlayerProfile);
    MANAGED_METHOD(StoreInto);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GcAchievementDescriptionData, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GcAchievementDescriptionData")
{
    MANAGED_FIELD(identifier);
    MANAGED_FIELD(title);
    MANAGED_FIELD(image);
    MANAGED_FIELD(achievedDescription);
    MANAGED_FIELD(unachievedDescription);
    MANAGED_FIELD(hidden);
    MANAGED_FIELD(maximumPoints);
    MANAGED_METHOD(ToAchievementInfo);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GcAchievementData, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GcAchievementData")
{
    MANAGED_FIELD(identifier);
    MANAGED_FIELD(percentComplete);
    MANAGED_FIELD(completed);
    MANAGED_FIELD(hidden);
    MANAGED_FIELD(lastReportedDate);
    MANAGED_METHOD(ToAchievementProgress);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::GameCenter::GcScoreData, ZelvoEngine::kEngineImage,
                 "ZelvoEngine.SocialPlatforms.GameCenter", "GcScoreData")
{
    MANAGED_FIELD(category);
    MANAGED_FIELD(valueLow);
    MANAGED_FIELD(valueHigh);
    MANAGED_FIELD(date);
    MANAGED_FIELD(formattedValue);
    MANAGED_FIELD(playerId);
    MANAGED_FIELD(rank);
    MANAGED_METHOD(GetValue);
    MANAGED_METHOD(ToScoreEntry);
}

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
// A negative count gives a date before 1970, and 86400 gives 1970-01-02 00:00:00.
managed::DateTime DateOfSeconds(int32_t seconds) { return managed::DateTime::FromDate(1970, 1, 1).AddSeconds(seconds); }

managed::Ref<PlayerProfile> GcUserProfileData::ToPlayerProfile()
{
    // Only 1 makes a friend; another nonzero value, such as 2, does not. The record carries no
    // presence, so each profile gets the same constant.
    return PlayerProfile::New(alias, playerId, isFriend == 1, PlayerProfile::kPresence, image);
}

void GcUserProfileData::StoreInto(managed::Ref<RecordArray<PlayerProfile>> array, int32_t index)
{
    // The null test must come first, since the length is read through the reference. With three
    // places, 0 to 2 pass, while -1 and 3 are logged and dropped.
    if (array.IsNull() || index < 0 || index >= array->GetLength())
    {
        Debug::Log(managed::String::FromUtf8("Game Center: a player's profile came for a place the list does not have"));
        return;
    }
    (*array)[index] = ToPlayerProfile();
}

managed::Ref<AchievementInfo> GcAchievementDescriptionData::ToAchievementInfo()
{
    return AchievementInfo::New(identifier, title, image, achievedDescription, unachievedDescription, hidden != 0,
                                maximumPoints);
}

managed::Ref<AchievementProgress> GcAchievementData::ToAchievementProgress()
{
    // Completion comes from its own flag, not from the percentage: 100.0 with a zero flag stays
    // uncompleted.
    return AchievementProgress::New(identifier, percentComplete, completed != 0, hidden != 0,
                                    DateOfSeconds(lastReportedDate));
}

int64_t GcScoreData::GetValue() const
{
    const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(valueHigh)) << 32;
    // Without the unsigned cast a negative low half would sign-extend and overwrite the high half:
    // high 1 with low -1 must give 8589934591, not -1.
    return static_cast<int64_t>(high | static_cast<uint32_t>(valueLow));
}

managed::Ref<ScoreEntry> GcScoreData::ToScoreEntry()
{
    return ScoreEntry::New(category, GetValue(), playerId, DateOfSeconds(date), formattedValue, rank);
}
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
