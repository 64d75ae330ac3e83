#include "Game/Contraption/Propeller.h"

#include <cmath>

#include "Game/Contraption/HudProjectedMarker.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::Propeller, Game::kGameImage, "", "Propeller")
{
    MANAGED_FIELD(thrustPerPower);
    MANAGED_FIELD(thrustDirection);
    MANAGED_FIELD(stabilize);
    MANAGED_FIELD(isRunning);
    MANAGED_FIELD(maxSpeedPerPower);
    MANAGED_FIELD(rotor);
    MANAGED_FIELD(rotorBaseRotation).Private().NotSerialized();
    MANAGED_FIELD(rotorAngle).Private().NotSerialized();
    MANAGED_FIELD(startThrustDirection).Private().NotSerialized();
    MANAGED_FIELD(referenceDirection).Private().NotSerialized();
    MANAGED_FIELD(targetSpinRate).Private().NotSerialized();
    MANAGED_FIELD(spinRate).Private().NotSerialized();
    MANAGED_FIELD(thrustForce).Private().NotSerialized();
    MANAGED_FIELD(speedLimit).Private().NotSerialized();
    MANAGED_FIELD(loopSound).Private().NotSerialized();
    MANAGED_FIELD(loopSoundPrefab).Private().NotSerialized();
    MANAGED_FIELD(powerFactor).Private().NotSerialized();
    MANAGED_FIELD(runEffect);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(LocalAxis);
    MANAGED_METHOD(LimitedThrust);
    MANAGED_METHOD(NearSurfaceFactor);
    MANAGED_METHOD(BrakeForce);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kStabilizedDrag = 1000.0f;
constexpr float kFreeDrag = 1.0f;
constexpr float kNearSurfaceReach = 1.0f;
}  // namespace

Vector3 Propeller::LocalAxis(int32_t direction)
{
    switch (direction)
    {
    case 1: return Vector3(0, 1, 0);
    case 2: return Vector3(-1, 0, 0);
    case 3: return Vector3(0, -1, 0);
    default: return Vector3(1, 0, 0);
    }
}

float Propeller::LimitedThrust(float force, Vector3 v, Vector3 d, float limit)
{
    const float c = Vector3::Dot(v.get_normalized(), d);
    const float along = (v * c).get_magnitude();
    if (c > 0 && along > limit)
        return force / (along + 1 - limit);
    return force;
}

float Propeller::NearSurfaceFactor(float against, float distance)
{
    const float a = ZelvoEngine::Mathf::Clamp(against, -2.0f, 2.0f);
    return (a + 2) * std::pow(1 - distance, 1.5f) + 1;
}

Vector3 Propeller::BrakeForce(Vector3 v, Vector3 d, float limit)
{
    const float speed = v.get_magnitude();
    if (!(speed > limit) || !(Vector3::Dot(d, v) > 0))
        return Vector3::get_zero();
    const float excess = speed - limit;
    return v.get_normalized() * (-4 * excess * excess);
}

int32_t Propeller::GetJointStrength() { return kind == 4 && rotation == 3 ? 2 : jointStrength; }

void Propeller::Awake()
{
    Initialize();
    isRunning = false;
}

void Propeller::OnContraptionStart()
{
    AnchoredPartBase::OnContraptionStart();
    if (rotor)
        rotorBaseRotation = rotor->get_localRotation();
    isRunning = false;
    startThrustDirection = get_transform()->TransformDirection(LocalAxis(thrustDirection));
    referenceDirection = startThrustDirection;
    if (referenceDirection.y < 0)
        referenceDirection.y = 1.0f;
}

void Propeller::OnGroupsChanged()
{
    AnchoredPartBase::OnGroupsChanged();
    float p = contraption ? contraption->GetPowerFactor(Ref<PartBase>(this)) : 0;
    if (p > 1)
        p = std::pow(p, 0.75f);
    powerFactor = p;
    speedLimit = p * maxSpeedPerPower;
    thrustForce = thrustPerPower * p;
    targetSpinRate = p * kSpinPerPower;
    if (targetSpinRate > 0)
    {
        targetSpinRate += kSpinBase;
        return;
    }
    rotorAngle = 0;
    if (isRunning)
        SetOn(false);
}

void Propeller::SetOn(bool on)
{
    if (on)
    {
        // Without power nothing changes, not even the sound.
        if (targetSpinRate == 0)
            return;
        isRunning = true;
        if (runEffect)
            runEffect->Play();
    }
    else
    {
        isRunning = false;
        spinRate = kStopSpin;
        rotorAngle = kStopAngle;
        if (runEffect)
            runEffect->Stop();
    }
    if (contraption)
        contraption->RefreshGroupPower(groupIndex);
    if (isRunning)
        StartLoopSound();
    else
        StopLoopSound();
    if (Ref<HudProjectedMarker> marker = GetComponent<HudProjectedMarker>())
        marker->set_enabled(!isRunning);
}

void Propeller::StartLoopSound()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!sounds || !player)
        return;
    Ref<ZelvoEngine::AudioSource> prefab =
        kind == 4 ? sounds->propellerLoopA : kind == kBrakingKind ? sounds->propellerLoopB : sounds->propellerLoopC;
    if (!prefab)
        return;
    loopSound = player->PlayLoop(prefab, get_transform());
    loopSoundPrefab = prefab;
}

void Propeller::StopLoopSound()
{
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!loopSound || !player)
        return;
    player->StopLoop(loopSound->GetComponent<ZelvoEngine::AudioSource>());
}

void Propeller::FixedUpdate()
{
    if (!contraption || !contraption->IsRunning())
        return;
    if (isRunning)
        spinRate = targetSpinRate;
    else
        spinRate *= spinRate < 450 ? 0.9f : 0.98f;
    rotorAngle += spinRate * ZelvoEngine::Time::get_deltaTime();
    if (rotorAngle > 180)
        rotorAngle -= 360;

    Ref<Rigidbody> own = ThrustBody();
    if (!isRunning)
    {
        if (stabilize && own)
            own->set_angularDrag(kFreeDrag);
        return;
    }
    if (!own)
        return;
    if (stabilize)
        own->set_angularDrag(kStabilizedDrag);
    Ref<ZelvoEngine::Transform> transform = get_transform();
    Vector3 d = transform->TransformDirection(LocalAxis(thrustDirection));
    const Vector3 origin = transform->get_position();
    const Vector3 at = origin + d * 0.5f;
    if (stabilize && Vector3::Dot(d, referenceDirection) > 0)
        d = (d + referenceDirection) * 0.5f;

    const Vector3 v = own->get_velocity();
    const float force = LimitedThrust(thrustForce, v, d, speedLimit);
    float m = 1;
    if (thrustDirection == 2)
    {
        ZelvoEngine::RaycastHit hit;
        if (ZelvoEngine::Physics::Raycast(Vector3(origin.x, origin.y, 0), d * -1.0f, hit, kNearSurfaceReach))
            m = NearSurfaceFactor(Vector3::Dot(v, d * -1.0f), hit.get_distance());
    }
    if (kind == kBrakingKind)
    {
        const Vector3 brake = BrakeForce(v, d, speedLimit);
        if (brake.get_sqrMagnitude() > 0)
            own->AddForceAtPosition(brake, at);
    }
    const Vector3 thrust = d * (force * m);
    if (!stabilize || !PushGroupAsOne(thrust))
        own->AddForceAtPosition(thrust, at);
}

bool Propeller::PushGroupAsOne(Vector3 thrust)
{
    Ref<Contraption::PartList> parts = contraption ? contraption->get_PartList() : nullptr;
    if (!parts || groupIndex < 0)
        return false;
    float total = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<Rigidbody> moved = GroupBody(parts->get_Item(i)))
            total += moved->get_mass();
    if (!(total > 0))
        return false;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<Rigidbody> moved = GroupBody(parts->get_Item(i)))
            moved->AddForce(thrust * (moved->get_mass() / total));
    return true;
}

Ref<Rigidbody> Propeller::GroupBody(const Ref<PartBase>& part) const
{
    if (!part || part->groupIndex != groupIndex || !part->body || part->body->get_isKinematic())
        return nullptr;
    return part->body;
}

void Propeller::TurnRotor()
{
    if (!rotor)
        return;
    const Vector3 axis = stabilize ? Vector3::get_up() : Vector3::get_right();
    rotor->set_localRotation(rotorBaseRotation * Quaternion::AngleAxis(rotorAngle, axis));
}

void Propeller::UpdatePart()
{
    AnchoredPartBase::UpdatePart();
    TurnRotor();
}
}  // namespace Game
