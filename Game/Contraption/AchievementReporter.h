#pragma once
// AchievementReporter: the game's one entry point for achievement progress. It forwards reports to
// the platform's achievements service that the platform glue hands in; without one a report does
// nothing and a checked report answers false.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/AchievementPlatform.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class AchievementReporter : public SingletonBehaviour<AchievementReporter>
{
    MANAGED_CLASS(AchievementReporter, SingletonBehaviour<AchievementReporter>)
public:
    using ThresholdCheck = managed::Delegate<bool(int32_t)>;
    using ScoreReported = managed::Delegate<void(bool)>;

    managed::Ref<managed::Object> platform;

    static void SetPlatform(managed::Ref<managed::Object> platformObject);
    void ReportProgress(managed::Ref<managed::String> id, double progress);
    // Reports when the check holds for the achievement's threshold; false for an achievement without
    // a threshold entry.
    bool ReportProgressChecked(managed::Ref<managed::String> id, managed::Ref<ThresholdCheck> check, double progress);

    // Submits the score to the leaderboard; the callback (when given) hears whether a platform took it.
    void ReportScore(managed::Ref<managed::String> leaderboard, int64_t score, managed::Ref<ScoreReported> callback);

    bool IsSignedIn();
    void LoadLeaderboards();
    void LoadScores(managed::Ref<managed::String> board);
    void SignIn();
    void ShowAchievements();
    // The platform's own view of its games' boards.
    void ShowPlatformUI();
    void CloseView();
    bool IsViewShowing();

private:
    AchievementPlatform* Platform() const;
};
}  // namespace Game
