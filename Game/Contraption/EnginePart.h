#pragma once
// EnginePart: the engine (kinds 16, 25 and 26). It counts as activatable and powered, so the engine
// button and the group power logic switch it; once released from its holder it stays off for good.
// While on it shakes its first child.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class EnginePart : public PartBase
{
    MANAGED_CLASS(EnginePart, PartBase)
public:
    bool isOn = false;
    managed::Ref<ZelvoEngine::Transform> shakeTarget;
    ZelvoEngine::Vector3 shakeBasePosition;
    bool isBroken = false;

    bool CanActivate() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return isOn; }
    bool HasPower() override { return true; }
    int32_t GetButtonIndex() override { return 1; }
    bool CanBeHeld() override { return true; }
    // A held engine counts as structural.
    bool IsStructural() override;
    void OnContraptionStart() override;
    void OnReleasedFromHolder() override;
    void UpdatePart() override;
    void Toggle() override;
    void SetOn(bool on) override;

    // The loop's pitch with n engines at work: 0.9 alone, 1.0 from two on.
    static float LoopPitch(int32_t liveEngines);
};
}  // namespace Game
