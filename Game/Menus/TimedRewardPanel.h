#pragma once
// TimedRewardPanel: the level-complete screen's offer of the timed video reward. Once the screen's
// button bar is up it shows "ready" (a video can be watched), "waiting" (none yet) or nothing while
// the cooldown runs; watching pays again the rewards that the run has just paid.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"

namespace ZelvoEngine
{
class Collider;
}

namespace Game
{
class ConfirmDialog;
class LevelCompleteScreen;

class TimedRewardPanel : public BaseBehaviour
{
    MANAGED_CLASS(TimedRewardPanel, BaseBehaviour)
public:
    static constexpr const char* kReadyName = "Ready";
    static constexpr const char* kWaitingName = "Waiting";
    static constexpr const char* kInfoName = "Info";
    static constexpr const char* kRewardTable = "VideoRewards";
    static constexpr const char* kRewardKeys[3] = {"Completion", "Challenge", "Final"};
    static constexpr const char* kCurrencyKey = "video_reward";

    managed::Ref<ZelvoEngine::GameObject> rewardOriginA;
    managed::Ref<ZelvoEngine::GameObject> rewardOriginB;
    managed::Ref<ZelvoEngine::GameObject> rewardOriginC;
    int32_t labelSize = 0;
    int32_t labelSizeAlt = 0;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Collider>>> colliders;
    managed::Ref<ZelvoEngine::GameObject> readyObject;
    managed::Ref<ZelvoEngine::GameObject> waitingObject;
    managed::Ref<ZelvoEngine::GameObject> infoLabels;
    managed::Ref<ConfirmDialog> dialog;
    managed::Ref<LevelCompleteScreen> owner;
    bool pressed = false;

    void Start();
    void OnDestroy();
    void Activate();
    void Refresh();
    void OnVideoAvailabilityChanged();
    void OnPressed();
    void OnRewarded();
    void HideAll();
    void FormatLabels(managed::Ref<ZelvoEngine::Transform> labels);
    managed::Ref<LevelCompleteScreen> get_Owner() { return owner; }
    void set_Owner(managed::Ref<LevelCompleteScreen> value) { owner = std::move(value); }

private:
    void EnableColliders(bool enabled);
};
}  // namespace Game
