#pragma once
// AchievementPlatform: what the achievement reporter forwards to, the platform's achievements service.
// The platform glue hands an implementation in at start-up.
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace Game
{
class AchievementPlatform
{
    MANAGED_INTERFACE(AchievementPlatform)
public:
    virtual bool IsSignedIn() = 0;
    virtual void SignIn() = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void LoadAchievements() = 0;
    virtual void LoadLeaderboards() = 0;
    virtual void LoadScores(managed::Ref<managed::String> board) = 0;
    virtual void ReportProgress(managed::Ref<managed::String> id, double progress) = 0;
    virtual void SubmitScore(managed::Ref<managed::String> board, int64_t score) = 0;
    virtual void HidePanels() = 0;
    virtual bool AnyPanelOpen() = 0;
};
}  // namespace Game
