/*
 * Describes the social interfaces to the script runtime, one registration block for each, listing
 * the methods that script code can see. The blocks hold no behaviour; that lives in the classes
 * which name these interfaces with Implements. A method added to an interface in the header needs
 * a matching line here to be registered.
 */
#include "ScriptApi/Platform/SocialInterfaces.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::IPlayerProfile, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "IPlayerProfile")
{
    MANAGED_METHOD(get_alias);
    MANAGED_METHOD(get_playerId);
    MANAGED_METHOD(get_isFriend);
    MANAGED_METHOD(get_presence);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::ILocalPlayer, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms", "ILocalPlayer")
{
    // The four profile getters are not listed again, since they belong to the extended interface,
    // matching the C++ inheritance.
    builder.template Implements<ZelvoEngine::SocialPlatforms::IPlayerProfile>();
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(get_isAuthenticated);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::IAchievementProgress, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "IAchievementProgress")
{
    MANAGED_METHOD(get_identifier);
    MANAGED_METHOD(set_identifier);
    MANAGED_METHOD(get_percentComplete);
    MANAGED_METHOD(set_percentComplete);
    // Completion has no setter beside it, unlike the percentage, so code using the interface can
    // only read it.
    MANAGED_METHOD(get_isCompleted);
    MANAGED_METHOD(get_isHidden);
    MANAGED_METHOD(get_lastReportedDate);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::IAchievementInfo, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "IAchievementInfo")
{
    MANAGED_METHOD(get_identifier);
    MANAGED_METHOD(set_identifier);
    MANAGED_METHOD(get_title);
    MANAGED_METHOD(get_achievedDescription);
    MANAGED_METHOD(get_unachievedDescription);
    MANAGED_METHOD(get_isHidden);
    MANAGED_METHOD(get_maximumPoints);
}

// Only the category and the value can be set; the formatted text and rank are read-only through
// this interface.
MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::IScoreEntry, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms", "IScoreEntry")
{
    MANAGED_METHOD(get_category);
    MANAGED_METHOD(set_category);
    MANAGED_METHOD(get_value);
    MANAGED_METHOD(set_value);
    MANAGED_METHOD(get_formattedValue);
    MANAGED_METHOD(get_rank);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::IScoreBoard, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms", "IScoreBoard")
{
    // The loaded scores have no getter here. After a load, the caller reads them from the
    // ScoreBoard class.
    MANAGED_METHOD(LoadScores);
    MANAGED_METHOD(get_category);
    MANAGED_METHOD(set_category);
    MANAGED_METHOD(get_playerScope);
    MANAGED_METHOD(get_range);
    MANAGED_METHOD(get_timeScope);
}

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::ISocialService, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "ISocialService")
{
    MANAGED_METHOD(get_localPlayer);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(LoadAchievementDescriptions);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(CreateScoreBoard);
    MANAGED_METHOD(ShowAchievementsUI);
    MANAGED_METHOD(ShowLeaderboardUI);
    // This method and the three after it have no counterpart on SocialFacade; callers reach them
    // through get_service.
    MANAGED_METHOD(Authenticate);
    MANAGED_METHOD(LoadFriends);
    MANAGED_METHOD(LoadScores);
    MANAGED_METHOD(IsBoardLoading);
}
