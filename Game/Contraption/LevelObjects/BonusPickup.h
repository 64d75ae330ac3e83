#pragma once
// BonusPickup: a bonus the contraption takes by carrying it near the part the camera follows. It
// swells and rises, bursts and is counted by the gameplay director.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/Collider.h"

namespace Game
{
class BonusPickup : public BaseBehaviour
{
    MANAGED_CLASS(BonusPickup, BaseBehaviour)
public:
    static constexpr float kReach = 2.0f;
    static constexpr float kRiseStep = 0.03f;
    static constexpr float kBurstSeconds = 1.5f;

    bool isTaken = false;

    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    // Taken at once unless already taken (the legend's debug button).
    void Trigger();

private:
    managed::IEnumerator TakeSequence();
};
}  // namespace Game
