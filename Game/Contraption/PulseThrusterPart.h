#pragma once
// PulseThrusterPart: pushes the contraption in strokes while switched on. Each stroke has a stroke
// phase (full force along the part's up, the shape sweeping down and squeezing) and a recovery
// phase of the same length (a fifth of the force back, the shape returning). The stroke rate and
// force follow the power factor of the part's group. In the stroke phase the part meets air
// resistance whether it is on or not.
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PulseStroke.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PulseThrusterPart : public PartBase
{
    MANAGED_CLASS(PulseThrusterPart, PartBase)
public:
    static constexpr const char* kShapeName = "PulseShape";

    float forceSetting = 0;
    bool isOn = false;
    float pushForce = 0;
    managed::Ref<ZelvoEngine::GameObject> shape;
    bool strokePhase = true;
    float phaseTime = 0;
    float phaseDuration = 0.25f;
    ZelvoEngine::Vector3 restPosition;
    ZelvoEngine::Vector3 strokePosition;
    bool hasPower = false;
    float restWidth = 1.0f;

    bool CanActivate() override { return hasPower; }
    bool NeedsPower() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return isOn; }
    bool HasPower() override { return true; }
    int32_t GetButtonIndex() override { return (rotation + 1) % 4; }
    void OnGroupsChanged() override;
    void OnContraptionStart() override;
    void SetOn(bool on) override;
    void Toggle() override;

    void Awake();
    void FixedUpdate();
    // One fixed step of dt seconds: the air resistance, then the stroke when on.
    void Step(float dt);

    // Stroke rate for a power factor: the phase lasts 1 / (7 p'), p' = p^0.75 above 1.
    static float PhaseDurationFor(float powerFactor);

private:
    PulseShapeFrame Frame() const { return {strokePosition, restPosition, restWidth}; }
};
}  // namespace Game
