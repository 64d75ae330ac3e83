/*
 * Forwards script calls to one shared service object. Each method goes through get_service, so
 * whichever is called first creates the service, and no separate start-up call is needed. The
 * forwarding methods add no checks or results of their own: arguments, callbacks and return values
 * pass straight through.
 */
#include "ScriptApi/Platform/SocialFacade.h"

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"

MANAGED_REGISTER(ZelvoEngine::SocialPlatforms::SocialFacade, ZelvoEngine::kEngineImage, "ZelvoEngine.SocialPlatforms",
                 "SocialFacade")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(s_Service).Private();
    MANAGED_METHOD(get_service);
    MANAGED_METHOD(get_localPlayer);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(LoadAchievementDescriptions);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(CreateScoreBoard);
    MANAGED_METHOD(ShowAchievementsUI);
    MANAGED_METHOD(ShowLeaderboardUI);
}

namespace ZelvoEngine::SocialPlatforms
{
// Starts null, which get_service reads as "not made yet". ResetService returns it to that state,
// so the next call makes a new service with none of the old one's object state.
managed::Ref<ISocialService> SocialFacade::s_Service;

managed::Ref<ISocialService> SocialFacade::get_service()
{
    // The new service is stored before it is returned, so later callers share the same object and
    // whatever it remembers about the local player and running queries.
    if (s_Service.IsNull())
        s_Service = managed::Ref<ISocialService>(managed::New<GameCenter::GameCenterPlatform>());
    return s_Service;
}

managed::Ref<ILocalPlayer> SocialFacade::get_localPlayer() { return get_service()->get_localPlayer(); }

void SocialFacade::ReportProgress(managed::Ref<managed::String> identifier, double percent,
                                  managed::Ref<CompletionCallback> callback)
{
    // The callback is moved on to the service, so this method keeps no reference to it and never
    // invokes it.
    get_service()->ReportProgress(std::move(identifier), percent, std::move(callback));
}

void SocialFacade::LoadAchievementDescriptions(managed::Ref<AchievementInfoCallback> callback)
{
    get_service()->LoadAchievementDescriptions(std::move(callback));
}

void SocialFacade::LoadAchievements(managed::Ref<AchievementProgressCallback> callback)
{
    get_service()->LoadAchievements(std::move(callback));
}

void SocialFacade::ReportScore(int64_t score, managed::Ref<managed::String> category,
                               managed::Ref<CompletionCallback> callback)
{
    get_service()->ReportScore(score, std::move(category), std::move(callback));
}

managed::Ref<IScoreBoard> SocialFacade::CreateScoreBoard() { return get_service()->CreateScoreBoard(); }

void SocialFacade::ShowAchievementsUI() { get_service()->ShowAchievementsUI(); }

void SocialFacade::ShowLeaderboardUI() { get_service()->ShowLeaderboardUI(); }
}  // namespace ZelvoEngine::SocialPlatforms
