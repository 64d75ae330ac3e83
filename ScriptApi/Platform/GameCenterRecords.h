#pragma once
// The records the shell's Game Center platform hands to script code, with a layout fixed by the
// shell (fields in this order): a player, an achievement description, an achievement and a score,
// and their conversions into the social API's records. Dates are whole seconds since
// 1970-01-01 00:00:00; a score crosses as its low and high 32 bits.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine
{
class Texture2D;
}

namespace ZelvoEngine::SocialPlatforms
{
class AchievementInfo;
class AchievementProgress;
class PlayerProfile;
class ScoreEntry;
}  // namespace ZelvoEngine::SocialPlatforms

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
// 1970-01-01 00:00:00 plus the seconds.
managed::DateTime DateOfSeconds(int32_t seconds);

struct GcUserProfileData
{
    MANAGED_VALUE_TYPE(GcUserProfileData)

    managed::Ref<managed::String> alias;
    managed::Ref<managed::String> playerId;
    int32_t isFriend = 0;
    managed::Ref<Texture2D> image;

    managed::Ref<PlayerProfile> ToPlayerProfile();
    // Outside the array: logged, nothing stored.
    void StoreInto(managed::Ref<RecordArray<PlayerProfile>> array, int32_t index);
};

struct GcAchievementDescriptionData
{
    MANAGED_VALUE_TYPE(GcAchievementDescriptionData)

    managed::Ref<managed::String> identifier;
    managed::Ref<managed::String> title;
    managed::Ref<Texture2D> image;
    managed::Ref<managed::String> achievedDescription;
    managed::Ref<managed::String> unachievedDescription;
    int32_t hidden = 0;
    int32_t maximumPoints = 0;

    managed::Ref<AchievementInfo> ToAchievementInfo();
};

struct GcAchievementData
{
    MANAGED_VALUE_TYPE(GcAchievementData)

    managed::Ref<managed::String> identifier;
    double percentComplete = 0.0;
    int32_t completed = 0;
    int32_t hidden = 0;
    int32_t lastReportedDate = 0;

    managed::Ref<AchievementProgress> ToAchievementProgress();
};

struct GcScoreData
{
    MANAGED_VALUE_TYPE(GcScoreData)

    managed::Ref<managed::String> category;
    int32_t valueLow = 0;
    int32_t valueHigh = 0;
    int32_t date = 0;
    managed::Ref<managed::String> formattedValue;
    managed::Ref<managed::String> playerId;
    int32_t rank = 0;

    // The value: the high half times 2^32 plus the low half taken as unsigned.
    int64_t GetValue() const;
    managed::Ref<ScoreEntry> ToScoreEntry();
};
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
