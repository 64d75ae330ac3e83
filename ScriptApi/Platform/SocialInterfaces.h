/*
 * Separates script code and the facade from the concrete social service. A caller gets records,
 * boards and the local player as interface references, and requests report back through delegates
 * instead of return values. The local player and the boards offer short forms of some requests,
 * which pass the object itself on to the service's longer form.
 */
#pragma once
// The contracts of the social platform API: the social service, the local player and other
// players, achievements and their descriptions, score entries and score boards, and the callbacks
// their requests take (a completion with success, or an array of records).
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Time/DateTime.h"
#include "ScriptApi/Platform/SocialEnums.h"

namespace ZelvoEngine::SocialPlatforms
{
// Declared early because the callback aliases name record interfaces before their definitions.
class IAchievementInfo;
class IAchievementProgress;
class ILocalPlayer;
class IPlayerProfile;
class IScoreBoard;
class IScoreEntry;

// The elements are references, so a new array's slots have to be filled one by one. Arrays of an
// interface and of its implementing class are different C++ types, which is why GcLeaderboard
// converts each entry before storing it. Of the callbacks, only CompletionCallback carries a
// success flag; the others deliver just their array.
template <class T>
using RecordArray = managed::Array<managed::Ref<T>>;
using CompletionCallback = managed::Delegate<void(bool)>;
using AchievementInfoCallback = managed::Delegate<void(managed::Ref<RecordArray<IAchievementInfo>>)>;
using AchievementProgressCallback = managed::Delegate<void(managed::Ref<RecordArray<IAchievementProgress>>)>;
using ScoreEntryCallback = managed::Delegate<void(managed::Ref<RecordArray<IScoreEntry>>)>;
using PlayerProfileCallback = managed::Delegate<void(managed::Ref<RecordArray<IPlayerProfile>>)>;

class IPlayerProfile
{
    MANAGED_INTERFACE(IPlayerProfile)
    virtual managed::Ref<managed::String> get_alias() = 0;
    virtual managed::Ref<managed::String> get_playerId() = 0;
    virtual bool get_isFriend() = 0;
    virtual int32_t get_presence() = 0;
};

// The virtual base here does not merge with the one in PlayerProfile, which inherits
// IPlayerProfile non-virtually. LocalPlayer thus contains two profile interfaces, and its getters
// override both so that either path gives the same answer.
class ILocalPlayer : public virtual IPlayerProfile
{
    MANAGED_INTERFACE(ILocalPlayer)
    virtual void Authenticate(managed::Ref<CompletionCallback> callback) = 0;
    virtual bool get_isAuthenticated() = 0;
};

// Progress is a percentage held as a double, kept apart from the completed flag; an implementer
// has to supply both.
class IAchievementProgress
{
    MANAGED_INTERFACE(IAchievementProgress)
    virtual managed::Ref<managed::String> get_identifier() = 0;
    virtual void set_identifier(managed::Ref<managed::String> value) = 0;
    virtual double get_percentComplete() = 0;
    virtual void set_percentComplete(double value) = 0;
    virtual bool get_isCompleted() = 0;
    virtual bool get_isHidden() = 0;
    virtual managed::DateTime get_lastReportedDate() = 0;
};

// The description comes in two texts, one for before and one for after the achievement is earned,
// and the caller chooses between them.
class IAchievementInfo
{
    MANAGED_INTERFACE(IAchievementInfo)
    virtual managed::Ref<managed::String> get_identifier() = 0;
    virtual void set_identifier(managed::Ref<managed::String> value) = 0;
    virtual managed::Ref<managed::String> get_title() = 0;
    virtual managed::Ref<managed::String> get_achievedDescription() = 0;
    virtual managed::Ref<managed::String> get_unachievedDescription() = 0;
    virtual bool get_isHidden() = 0;
    virtual int32_t get_maximumPoints() = 0;
};

class IScoreEntry
{
    MANAGED_INTERFACE(IScoreEntry)
    virtual managed::Ref<managed::String> get_category() = 0;
    virtual void set_category(managed::Ref<managed::String> value) = 0;
    // Scores are 64-bit, as in ReportScore, so narrowing one to int32_t can lose large values.
    virtual int64_t get_value() = 0;
    virtual void set_value(int64_t value) = 0;
    virtual managed::Ref<managed::String> get_formattedValue() = 0;
    // ScoreEntry uses -1 for a score without a rank, so test for that before showing it as a
    // position.
    virtual int32_t get_rank() = 0;
};

class IScoreBoard
{
    MANAGED_INTERFACE(IScoreBoard)
    virtual void LoadScores(managed::Ref<CompletionCallback> callback) = 0;
    virtual managed::Ref<managed::String> get_category() = 0;
    virtual void set_category(managed::Ref<managed::String> value) = 0;
    virtual PlayerScope get_playerScope() = 0;
    // The second number is a length, not a last rank: start 11 with length 10 covers ranks 11 to
    // 20.
    virtual ScoreRange get_range() = 0;
    virtual BoardTimeScope get_timeScope() = 0;
};

// What a platform backend must provide to stand behind SocialFacade.
class ISocialService
{
    MANAGED_INTERFACE(ISocialService)
    virtual managed::Ref<ILocalPlayer> get_localPlayer() = 0;
    virtual void ReportProgress(managed::Ref<managed::String> identifier, double percent,
                                managed::Ref<CompletionCallback> callback) = 0;
    virtual void LoadAchievementDescriptions(managed::Ref<AchievementInfoCallback> callback) = 0;
    virtual void LoadAchievements(managed::Ref<AchievementProgressCallback> callback) = 0;
    virtual void ReportScore(int64_t score, managed::Ref<managed::String> category,
                             managed::Ref<CompletionCallback> callback) = 0;
    virtual managed::Ref<IScoreBoard> CreateScoreBoard() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    // The player is passed in explicitly; LocalPlayer::Authenticate supplies itself here.
    virtual void Authenticate(managed::Ref<ILocalPlayer> player, managed::Ref<CompletionCallback> callback) = 0;
    virtual void LoadFriends(managed::Ref<ILocalPlayer> player, managed::Ref<CompletionCallback> callback) = 0;
    virtual void LoadScores(managed::Ref<IScoreBoard> board, managed::Ref<CompletionCallback> callback) = 0;
    // The service answers for a given board, since IScoreBoard has no loading state of its own.
    virtual bool IsBoardLoading(managed::Ref<IScoreBoard> board) = 0;
};
}  // namespace ZelvoEngine::SocialPlatforms
