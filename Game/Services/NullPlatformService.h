#pragma once
// NullPlatformService: a platform service with fixed answers (signed in, no screen open, every other
// call does nothing). It removes its own object when it wakes, so it never becomes the active
// service; it stays for scenes that still carry it.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/IPlatformService.h"

namespace Game
{
class NullPlatformService : public SingletonBehaviour<NullPlatformService>, public IPlatformService
{
    MANAGED_CLASS(NullPlatformService, SingletonBehaviour<NullPlatformService>)
public:
    // Nothing sets it.
    managed::Ref<managed::Object> Unused;

    bool IsLoggedIn() override { return true; }
    void Login() override {}
    void ShowAchievements() override {}
    void ShowLeaderboards() override {}
    void LoadAchievements() override {}
    void LoadLeaderboards() override {}
    void ShowLeaderboard(managed::Ref<managed::String>) override {}
    void ReportProgress(managed::Ref<managed::String>, double) override {}
    void ReportScore(managed::Ref<managed::String>, int64_t, managed::Ref<ScoreReported>) override {}
    void ResendProgress() override {}
    void ResetAchievements() override {}
    void CloseOverlay() override {}
    bool IsOverlayOpen() override { return false; }

    void Awake();
};
}  // namespace Game
