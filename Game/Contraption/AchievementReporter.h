#pragma once
// AchievementReporter: the game's one door to the platform's online player services. It forwards
// every call to the active implementation, which registers itself when it wakes; until one has
// registered every call does nothing and answers false (a score's callback hears false), since
// parts report progress from gameplay handlers that may run first. It remembers the scene each
// achievement was last reported in, so that a banner the service confirms after that scene was
// left is not shown over the next one.
#include <map>
#include <string>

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

    // False when the achievement was last reported in a scene that has been left since; true when
    // it was reported in this one, or never through the reporter (stored progress sent again).
    bool WasReportedInThisScene(const managed::Ref<managed::String>& achievementId) const;

    void Awake();
    void OnLevelWasLoaded(int32_t level);

private:
    IPlatformService* Active() const;

    // Scenes loaded since the reporter woke, and the count at each achievement's last report.
    int32_t m_ScenesLoaded = 0;
    std::map<std::string, int32_t> m_ReportedInScene;
};
}  // namespace Game
