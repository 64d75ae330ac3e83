#pragma once
// ZelvoEngine.SocialPlatforms.SocialFacade: the one door of script code to the platform's player
// account, achievements and leaderboards. Every call goes to the active service, a
// GameCenterPlatform made on first use and kept for the rest of the run.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine::SocialPlatforms
{
class SocialFacade final : public managed::Object
{
    MANAGED_CLASS(SocialFacade, managed::Object)
public:
    static managed::Ref<ISocialService> s_Service;

    static managed::Ref<ISocialService> get_service();
    static managed::Ref<ILocalPlayer> get_localPlayer();
    static void ReportProgress(managed::Ref<managed::String> identifier, double percent,
                               managed::Ref<CompletionCallback> callback);
    static void LoadAchievementDescriptions(managed::Ref<AchievementInfoCallback> callback);
    static void LoadAchievements(managed::Ref<AchievementProgressCallback> callback);
    static void ReportScore(int64_t score, managed::Ref<managed::String> category, managed::Ref<CompletionCallback> callback);
    static managed::Ref<IScoreBoard> CreateScoreBoard();
    static void ShowAchievementsUI();
    static void ShowLeaderboardUI();

    // Forgets the service (tests).
    static void ResetService() { s_Service = nullptr; }
};
}  // namespace ZelvoEngine::SocialPlatforms
