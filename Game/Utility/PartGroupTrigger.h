#pragma once
// PartGroupTrigger: a trigger zone of a level that reacts once a run to each group of contraption
// parts of one kind: the first part of a kind to enter records every part of that kind in the run's
// contraption, and, when the zone has an effect, plays it with a sound, reports the zone's
// achievement and lets the pilot leave the level bounds for five seconds.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PartBase;

class PartGroupTrigger : public BaseBehaviour
{
    MANAGED_CLASS(PartGroupTrigger, BaseBehaviour)
public:
    static constexpr const char* kAchievement = "PartGroupZone";
    static constexpr float kBoundsFreeSeconds = 5.0f;

    managed::Ref<ZelvoEngine::GameObject> effectPrefab;
    // Made afresh when a run starts; absent before the first run.
    managed::Ref<managed::List<managed::Ref<PartBase>>> triggeredParts;
    managed::Ref<PartBase> goalPart;

    void OnEnable();
    void OnDisable();
    void OnGameStateChange(GameStateChange change);
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);

private:
    managed::IEnumerator RestoreBoundsCheck(float delay);
    void RecordGroupOf(const managed::Ref<PartBase>& part);
    void PlayEffect(const managed::Ref<PartBase>& part, const managed::Ref<ZelvoEngine::Collider>& other);
    void SetGoalBoundsCheck(bool on);
};
}  // namespace Game
