#pragma once
// IPlatformService: the platform's online player services as the game uses them (sign-in,
// achievements, leaderboards and their screens). The active implementation registers itself with
// the achievement reporter when it wakes.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Game
{
class IPlatformService
{
    MANAGED_INTERFACE(IPlatformService)
public:
    using ScoreReported = managed::Delegate<void(bool)>;

    virtual bool IsLoggedIn() = 0;
    virtual void Login() = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void LoadAchievements() = 0;
    virtual void LoadLeaderboards() = 0;
    virtual void ShowLeaderboard(managed::Ref<managed::String> board) = 0;
    // Percent from 0 to 100.
    virtual void ReportProgress(managed::Ref<managed::String> achievementId, double percent) = 0;
    // The callback (when given) hears whether the score was taken.
    virtual void ReportScore(managed::Ref<managed::String> boardId, int64_t score, managed::Ref<ScoreReported> callback) = 0;
    // Reports all locally stored progress again.
    virtual void ResendProgress() = 0;
    virtual void ResetAchievements() = 0;
    // A service screen the game shows itself.
    virtual void CloseOverlay() = 0;
    virtual bool IsOverlayOpen() = 0;
};
}  // namespace Game
