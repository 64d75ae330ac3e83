#pragma once
// Propeller: a powered part that, while it runs, pushes its own body along one of its four local
// directions with a force that grows with its group's power factor, spins its rotor, plays a looped
// engine sound and may show a particle effect. Above its speed limit the thrust falls off; a
// propeller blowing backwards (direction 2) pushes harder near a surface behind it; kind 22 also
// brakes above the limit. With `stabilize` the body's turning is damped hard while it runs, the
// thrust leans halfway toward the start direction (turned up when it pointed down) and pushes the
// whole group through its centre of mass.
#include "Game/Contraption/AnchoredPartBase.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Math/Quaternion.h"

namespace Game
{
class Propeller : public AnchoredPartBase
{
    MANAGED_CLASS(Propeller, AnchoredPartBase)
public:
    static constexpr int32_t kBrakingKind = 22;
    // Spin while switched on: 700 + 1000 x the power factor degrees per second.
    static constexpr float kSpinPerPower = 1000.0f;
    static constexpr float kSpinBase = 700.0f;
    // Where the spin starts its decay after switching off, and the rotor angle it shows then.
    static constexpr float kStopSpin = 800.0f;
    static constexpr float kStopAngle = 292.3f;

    float thrustPerPower = 0;
    int32_t thrustDirection = 0;
    bool stabilize = false;
    bool isRunning = false;
    float maxSpeedPerPower = 0;
    managed::Ref<ZelvoEngine::Transform> rotor;
    ZelvoEngine::Quaternion rotorBaseRotation;
    float rotorAngle = 0;
    ZelvoEngine::Vector3 startThrustDirection;
    ZelvoEngine::Vector3 referenceDirection;
    float targetSpinRate = 0;
    float spinRate = 0;
    float thrustForce = 0;
    float speedLimit = 0;
    managed::Ref<ZelvoEngine::GameObject> loopSound;
    managed::Ref<ZelvoEngine::AudioSource> loopSoundPrefab;
    float powerFactor = 0;
    managed::Ref<ZelvoEngine::ParticleSystem> runEffect;

    int32_t GetJointStrength() override;
    bool CanActivate() override { return targetSpinRate > 0; }
    bool NeedsPower() override { return true; }
    bool IsToggleable() override { return true; }
    bool IsOn() override { return isRunning; }
    // The thrust direction in the contraption's grid directions.
    int32_t GetButtonIndex() override { return (thrustDirection + rotation) % 4; }
    void OnContraptionStart() override;
    void OnGroupsChanged() override;
    void Toggle() override { SetOn(!isRunning); }
    void SetOn(bool on) override;
    // The part base's per-frame step, then the rotor.
    void UpdatePart() override;

    void Awake();
    void FixedUpdate();

    // The local axis of a thrust direction 0-3 (+x, +y, -x, -y); any other value gives +x.
    static ZelvoEngine::Vector3 LocalAxis(int32_t direction);
    // The thrust at velocity v along d: reduced to force / (|v c| + 1 - limit) when the speed along
    // the thrust, |v c| with c = v normalised . d, is above the limit.
    static float LimitedThrust(float force, ZelvoEngine::Vector3 v, ZelvoEngine::Vector3 d, float limit);
    // The thrust's factor near a surface `distance` behind the part, moving at `against` along the
    // backward direction (clamped to -2..2): (against + 2) (1 - distance)^1.5 + 1.
    static float NearSurfaceFactor(float against, float distance);
    // Kind 22's brake above the limit while moving along d: -4 (|v| - limit)^2 along v; zero otherwise.
    static ZelvoEngine::Vector3 BrakeForce(ZelvoEngine::Vector3 v, ZelvoEngine::Vector3 d, float limit);

protected:
    // The body the thrust acts on: the part base's cached body.
    virtual managed::Ref<ZelvoEngine::Rigidbody> ThrustBody() { return body; }
    void TurnRotor();

private:
    // A stabilised propeller carries its machine level: the thrust is shared among the bodies of
    // its group by their mass, as if it pushed at the group's centre of mass, so that one off the
    // machine's middle does not turn it over. False when the group has no body to push.
    bool PushGroupAsOne(ZelvoEngine::Vector3 thrust);
    managed::Ref<ZelvoEngine::Rigidbody> GroupBody(const managed::Ref<PartBase>& part) const;
    void StartLoopSound();
    void StopLoopSound();
};
}  // namespace Game
