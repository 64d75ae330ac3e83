#pragma once
// BoostBar: the in-level bar of the five boost slots. Each slot shows its stock (twice: text and
// shadow), a cover while the boost is not offered in the level, and its active or idle frame. The
// director's stock events switch a slot to active; interface events 32 and 31 show and hide the bar.
//
// Boosts 1, 2, 3 and 5 are the director's power-ups A, B, C and D; boost 4 is the solution reveal,
// whose stock is the solution tokens and whose per-level flag is the level's solution-seen mark.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
struct UiEvent;
struct PowerUpAStockChanged;
struct PowerUpBStockChanged;
struct PowerUpCStockChanged;
struct PowerUpDStockChanged;
struct SolutionTokenStockChanged;

class BoostBar : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BoostBar, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kShowEvent = 32;
    static constexpr int32_t kHideEvent = 31;
    static constexpr const char* kSlotNames[5] = {"Boost1Slot", "Boost2Slot", "Boost3Slot", "Boost4Slot", "Boost5Slot"};
    static constexpr const char* kCountName = "Count";
    static constexpr const char* kCountShadowName = "CountShadow";
    static constexpr const char* kCoverName = "Cover";
    static constexpr const char* kFramesName = "Frames";
    static constexpr const char* kActiveFrameName = "Active";
    static constexpr const char* kIdleFrameName = "Idle";
    static constexpr const char* kPerLevelLockedName = "Boost4Locked";
    static constexpr const char* kPerLevelOpenName = "Boost4Open";

    managed::Ref<ZelvoEngine::GameObject> boost1Slot;
    managed::Ref<ZelvoEngine::GameObject> boost2Slot;
    managed::Ref<ZelvoEngine::GameObject> boost3Slot;
    managed::Ref<ZelvoEngine::GameObject> boost4Slot;
    managed::Ref<ZelvoEngine::GameObject> boost5Slot;

    // Depth first: the node's own Find first, then each child in order.
    static managed::Ref<ZelvoEngine::Transform> FindDeep(managed::Ref<ZelvoEngine::Transform> root, managed::Ref<managed::String> name);
    // A negative stored count shows 0.
    void SetSlotCount(managed::Ref<managed::String> slotName, int32_t count);
    static void SetSlotState(managed::Ref<ZelvoEngine::GameObject> slot, bool active);
    void RefreshAll();
    void RefreshAvailability();
    void OnUiEvent(UiEvent event);
    void OnBoost1Count(PowerUpAStockChanged change);
    void OnBoost2Count(PowerUpBStockChanged change);
    void OnBoost3Count(PowerUpCStockChanged change);
    void OnBoost4Count(SolutionTokenStockChanged change);
    void OnBoost5Count(PowerUpDStockChanged change);
    void ShowPerLevelActive(bool active);

    void Awake();
    void Start();
    void OnEnable();
    void OnDestroy();

private:
    void OnStockEvent(int32_t boost, int32_t count);
    void Listen(bool add);
};
}  // namespace Game
