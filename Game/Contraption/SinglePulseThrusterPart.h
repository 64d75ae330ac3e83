#pragma once
// SinglePulseThrusterPart: a pulse thruster that runs one phase per activation and switches itself
// off: the first press gives a stroke, the next a recovery, each ending with its own sound. Its
// force ignores the group's power; it can be fired only while its group holds another part. It meets
// the same air resistance in its stroke phase as the continuous thruster, on or off.
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PulseStroke.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class SinglePulseThrusterPart : public PartBase
{
    MANAGED_CLASS(SinglePulseThrusterPart, PartBase)
public:
    static constexpr const char* kShapeName = "PulseShape";
    static constexpr const char* kStrokeShapeName = "StrokeShape";
    static constexpr float kForceShare = 0.25f;

    float forceSetting = 0;
    bool isOn = false;
    float pushForce = 0;
    managed::Ref<ZelvoEngine::GameObject> shape;
    managed::Ref<ZelvoEngine::GameObject> strokeShape;
    bool strokePhase = true;
    float phaseTime = 0;
    float phaseDuration = 0.25f;
    ZelvoEngine::Vector3 restPosition;
    ZelvoEngine::Vector3 strokePosition;
    bool groupHasParts = false;
    float restWidth = 1.0f;

    bool CanActivate() override { return groupHasParts; }
    bool IsToggleable() override { return false; }
    bool IsOn() override { return isOn; }
    bool HasPower() override { return false; }
    int32_t GetButtonIndex() override { return (rotation + 1) % 4; }
    void OnGroupsChanged() override;
    void OnContraptionStart() override;
    void SetOn(bool on) override { isOn = on; }
    void Toggle() override;

    void Awake();
    void FixedUpdate();
    // One fixed step of dt seconds: the air resistance, then the phase when on.
    void Step(float dt);
    // Opens (non-zero: the stroke shape shown and solid, the shape raised) or closes the thruster.
    void SetOpen(int32_t open);

private:
    PulseShapeFrame Frame() const { return {strokePosition, restPosition, restWidth}; }
    void PlayPhaseEnd(bool strokeEnded);
};
}  // namespace Game
