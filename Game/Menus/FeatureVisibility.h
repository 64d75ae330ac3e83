#pragma once
// FeatureVisibility: the one persistent table of the 33 numbered conditions (FeatureSlot) that show
// and hide menu and in-level objects. It keeps each slot's last reported value and, once a frame,
// tells a slot's listeners when its condition changed. A new listener gets the current value at
// once. Slot 0 is never polled. Main thread only.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class Contraption;
class GameplayDirector;
class FeatureVisibility;

using FeatureCondition = managed::Delegate<bool()>;
using FeatureListener = managed::Delegate<void(bool)>;

// What the conditions capture when they are built.
class FeatureConditionContext final : public managed::Object
{
    MANAGED_CLASS(FeatureConditionContext, managed::Object)
public:
    static constexpr const char* kLevelKeySuffix = "_feature_seen";

    managed::Ref<managed::String> LevelKey;
    bool StoredFlag = false;
    bool RecorderSupported = false;
    bool AlwaysOn = false;
    managed::Ref<FeatureVisibility> Owner;

    // The conditions that read the director (false without one) or the captured values.
    bool PartSetComplete();
    bool SeveralActiveParts();
    bool RunPaused();
    bool PartSetHasRemaining();
    bool ObjectRefInPlay();
    bool AutoBuilding();
    bool PartSetHasRemainingInPlay();
    bool NotAutoBuilding();
    bool InPlay();
    bool StoredFlagSet() { return StoredFlag; }
    bool LevelFlagInPlay();
    bool ModeFlag();
    bool ModeFlagInPlay();
    bool Supported() { return RecorderSupported; }
    bool ReplayAvailable();
    bool Recording();
    bool IsAlwaysOn() { return AlwaysOn; }

private:
    // The director's state, or -1 without a director.
    int32_t State();
    // The director's part set (its design), or null.
    managed::Ref<Contraption> PartSet();
};

class FeatureVisibility : public SingletonBehaviour<FeatureVisibility>
{
    MANAGED_CLASS(FeatureVisibility, SingletonBehaviour<FeatureVisibility>)
public:
    static constexpr const char* kStoredFlagKey = "feature_flag";

    managed::Ref<GameplayDirector> Director;
    int32_t SlotCount = 0;
    managed::Ref<managed::Array<bool>> Values;
    managed::Ref<managed::Array<managed::Ref<FeatureCondition>>> Conditions;
    managed::Ref<managed::Array<managed::Ref<FeatureListener>>> Listeners;

    void Awake();
    void BuildConditions();
    void ResetListeners();
    void OnLevelWasLoaded(int32_t level);
    // ArgumentOutOfRangeException for a slot outside 0 to 32.
    void AddListener(managed::Ref<FeatureListener> listener, int32_t slot);
    void RemoveListener(managed::Ref<FeatureListener> listener, int32_t slot);
    bool Evaluate(int32_t slot);
    void Update();

    static bool IsSlot(int32_t slot) { return slot >= 0 && slot < 33; }

private:
    void RefreshDirector();
    void CheckSlot(int32_t slot) const;
};
}  // namespace Game
