#pragma once
// RewardedTimeOffer: the pop-up that offers extra seconds in a timed level for watching a rewarded
// video. It shows when the time offer's placement has a video and the level still has time, starts
// the video (pausing the game and the gameplay recorder), grants the seconds when the video was
// viewed and starts the extra-time countdown. A video viewed after the level ended is granted at
// the next restart. It shrinks away during the last 0.3 s of the level's time.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class RewardedTimeOffer : public BaseBehaviour
{
    MANAGED_CLASS(RewardedTimeOffer, BaseBehaviour)
public:
    static constexpr const char* kTextName = "OfferText";
    static constexpr const char* kShadowName = "OfferShadow";
    static constexpr const char* kDefaultFormat = "+{0} s";
    static constexpr float kShrinkTime = 0.3f;
    static constexpr int32_t kRestartCommand = 1;
    static constexpr int32_t kReplayCommand = 10;
    // The ad state that says the video was viewed.
    static constexpr int32_t kViewedState = 1;

    managed::Ref<ZelvoEngine::GameObject> CountdownObject;
    managed::Ref<ZelvoEngine::GameObject> CloseTarget;
    managed::Ref<managed::String> TextFormat;
    bool Shrunk = false;
    bool Visible = true;

    // Set when a video viewed after the level ended asks for the level to start again.
    static bool restartRequested;

    void OnEnable();
    void OnDisable();
    void OnWatchPressed();
    static bool ShouldOffer();
    void Show();
    void RefreshTexts();
    void GrantReward();
    void ShowResult();
    static void MarkGrantOnRestart();
    void OnAdEvent(managed::Ref<managed::String> placement, int32_t kind, managed::Ref<managed::String> text);
    void OnAdStateChanged(managed::Ref<managed::String> placement, int32_t state);
    void OnUiEvent(UiEvent event);
    void Update();
    void OnShown();
    void OnRefresh();

private:
    static bool IsOfferPlacement(const managed::Ref<managed::String>& placement);
    static int32_t CurrentGameState();
};
}  // namespace Game
