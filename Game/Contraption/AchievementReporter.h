#pragma once
// AchievementReporter: the game's one door to the platform's online player services. It forwards
// every call to the active implementation, which registers itself when it wakes; until one has
// registered every call does nothing and answers false (a score's callback hears false), since
// parts report progress from gameplay handlers that may run first.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/IPlatformService.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class AchievementReporter : public SingletonBehaviour<AchievementReporter>
{
    MANAGED_CLASS(AchievementReporter, SingletonBehaviour<AchievementReporter>)
public:
    using ThresholdCheck = managed::Delegate<bool(int32_t)>;
    using ScoreReported = IPlatformService::ScoreReported;

    managed::Ref<managed::Object> Service;

    // On the singleton instance; the last implementation that registers is the active one.
    static void SetService(managed::Ref<managed::Object> service);

    bool IsLoggedIn();
    void Login();
    void ShowAchievements();
    void ShowLeaderboards();
    void LoadAchievements();
    void LoadLeaderboards();
    void ShowLeaderboard(managed::Ref<managed::String> board);
    void ReportProgress(managed::Ref<managed::String> achievementId, double percent);
    void ReportScore(managed::Ref<managed::String> boardId, int64_t score, managed::Ref<ScoreReported> callback);
    void ResendProgress();
    void ResetAchievements();
    void CloseOverlay();
    bool IsOverlayOpen();
    // Reports when the condition holds for the achievement's threshold (from the achievement
    // store); false, reporting nothing, for an achievement without a definition.
    bool ReportProgressChecked(managed::Ref<managed::String> achievementId, managed::Ref<ThresholdCheck> condition,
                               double percent);

    void Awake();

private:
    IPlatformService* Active() const;
};
}  // namespace Game
