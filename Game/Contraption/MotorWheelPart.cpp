/*
 * Runs the wheel in two beats: the fixed step casts the ground ray and applies the forces, and the
 * frame step turns the visuals, times the achievement and sets the motor sound. On the ground the
 * fixed step leaves surfaceSpeed at 0, which tells UpdatePart to fill in the measured speed; in
 * the air it writes the free-spinning speed instead. Without the hub that Start looks up no force
 * is applied, and without a top speed from OnGroupsChanged the motor cannot push.
 */
#include "Game/Contraption/MotorWheelPart.h"

#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/SphereCollider.h"

// The fields in their declared order (the motor wheel registers a list much like it: MotorWheel.h says why).
MANAGED_REGISTER(Game::MotorWheelPart, Game::kGameImage, "", "MotorWheelPart")
{
    // driveSetting, pressForce and gripFactor are the saved settings. The rest is marked
    // NotSerialized, so a copy starts from the defaults and fills it in at run time.
    MANAGED_FIELD(driveSetting);
    MANAGED_FIELD(motorOn).Private().NotSerialized();
    MANAGED_FIELD(maxSpeed).Private().NotSerialized();
    MANAGED_FIELD(pressForce);
    MANAGED_FIELD(driveForce).Private().NotSerialized();
    MANAGED_FIELD(centre).Private().NotSerialized();
    MANAGED_FIELD(contactDirection).Private().NotSerialized();
    MANAGED_FIELD(radius).Private().NotSerialized();
    MANAGED_FIELD(circumference).Private().NotSerialized();
    MANAGED_FIELD(hub).Private().NotSerialized();
    MANAGED_FIELD(face).Private().NotSerialized();
    MANAGED_FIELD(surfaceSpeed).Private().NotSerialized();
    MANAGED_FIELD(groundTangent).Private().NotSerialized();
    MANAGED_FIELD(spinAngle).Private().NotSerialized();
    MANAGED_FIELD(innerCollider).Private().NotSerialized();
    MANAGED_FIELD(grounded).Private().NotSerialized();
    MANAGED_FIELD(driveRamp).Private().NotSerialized();
    MANAGED_FIELD(rampTime).Private().NotSerialized();
    MANAGED_FIELD(groundBody).Private().NotSerialized();
    MANAGED_FIELD(motorSound).Private().NotSerialized();
    MANAGED_FIELD(hasTraction).Private().NotSerialized();
    MANAGED_FIELD(pressVector).Private().NotSerialized();
    MANAGED_FIELD(ignoredLayers).Private().NotSerialized();
    MANAGED_FIELD(wheelLayer).Private().NotSerialized();
    MANAGED_FIELD(noPressLayer).Private().NotSerialized();
    MANAGED_FIELD(gripFactor);
    MANAGED_FIELD(upsideDownTime).Private().NotSerialized();
    MANAGED_FIELD(achievementDone).Private().NotSerialized();
    MANAGED_FIELD(rayHit).Private().NotSerialized();
    MANAGED_FIELD(attached).Private().NotSerialized();
    MANAGED_METHOD(OnCollisionStay).Virtual();
    MANAGED_METHOD(OnPartUpdate).Virtual();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(UpdateAttached);
    MANAGED_METHOD(SpeedAlong);
    MANAGED_METHOD(IsGroundLayer);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kPressingWheelTwoPi = 6.2831855f;
constexpr float kPressingWheelRayMargin = 0.1f;
constexpr float kPressingWheelIdleDecay = 0.98f;
constexpr float kPressingWheelDegreesToRadians = 0.017453292f;

int32_t PressingWheelLayer(const char* name) { return ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(name)); }
}  // namespace

void MotorWheelPart::Start()
{
    Ref<Transform> transform = get_transform();
    hub = transform->Find(managed::String::FromUtf8(kHubName));
    face = transform->Find(managed::String::FromUtf8(kFaceName));
    if (Ref<ZelvoEngine::SphereCollider> sphere = get_gameObject()->GetComponent<ZelvoEngine::SphereCollider>())
        radius = sphere->get_radius();
    circumference = radius * kPressingWheelTwoPi;
    if (Ref<Transform> inner = transform->Find(managed::String::FromUtf8(kInnerName)))
        innerCollider = inner->get_gameObject()->get_collider();
    // One bit per skipped layer. FixedUpdate inverts the mask for the ray and IsGroundLayer tests
    // the same bits, so both agree on what can be ground.
    ignoredLayers = 0;
    for (const char* name : kIgnoredLayerNames)
        ignoredLayers |= LayerBit(PressingWheelLayer(name));
    wheelLayer = PressingWheelLayer(kIgnoredLayerNames[0]);
    groundLayer = PressingWheelLayer(kGroundLayerName);
    noPressLayer = PressingWheelLayer(kNoPressLayerName);
    UpdateAttached();
}

void MotorWheelPart::UpdateAttached()
{
    attached = false;
    if (!contraption)
        return;
    Ref<Contraption::PartList> parts = contraption->get_PartList();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> other = parts->get_Item(i);
        if (other && other.Get() != this && contraption->IsGroupReachable(Ref<PartBase>(this), other))
        {
            attached = true;
            return;
        }
    }
}

// Without a contraption the factor is 0, which leaves no top speed and makes CanActivate false. A
// factor of 0.5 gives a top speed of 7.5.
void MotorWheelPart::OnGroupsChanged()
{
    PartBase::OnGroupsChanged();
    body = get_rigidbody();
    const float factor = contraption ? contraption->GetPowerFactor(Ref<PartBase>(this)) : 0;
    driveForce = factor * driveSetting;
    maxSpeed = factor * kTopSpeedPerPower;
}

void MotorWheelPart::SetOn(bool on)
{
    // Stored before the refresh, so that a recount which asks IsOn gets the new state.
    motorOn = on;
    if (contraption)
        contraption->RefreshGroupPower(groupIndex);
}

void MotorWheelPart::OnCollisionStay(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionStay(collision);
    FirstContactDirection(collision, innerCollider, centre, contactDirection);
}

// The speed is relative to the ground body, so a wheel carried along by a moving platform reads 0.
// Until OnGroupsChanged has cached body, the rigid body is looked up here; with none at all, the
// wheel's own velocity counts as 0.
float MotorWheelPart::SpeedAlong(Vector3 direction)
{
    Ref<ZelvoEngine::Rigidbody> own = body ? body : get_rigidbody();
    Vector3 v = own ? own->get_velocity() : Vector3::get_zero();
    if (groundBody)
        v = v - groundBody->get_velocity();
    return Vector3::Dot(v, direction);
}

bool MotorWheelPart::IsRunning() { return contraption && contraption->IsRunning(); }

// Uses contraption unchecked, so call it only after IsRunning has returned true, as FixedUpdate
// does.
bool MotorWheelPart::Reversed()
{
    if (!contraption->GroupHasControlPart(Ref<PartBase>(this)))
        return false;
    Ref<PartBase> control = contraption->GetGroupControlPart(Ref<PartBase>(this));
    return control && control->IsOn();
}

void MotorWheelPart::FixedUpdate()
{
    if (!IsRunning())
        return;
    driveForce = contraption->GetPowerFactor(Ref<PartBase>(this)) * driveSetting;
    if (motorOn)
    {
        // The ramp is steep at first: 0.1 s gives about 0.4 of the push and 0.5 s about 0.76. The
        // cap at 1 s keeps the ramp from passing 1, and switching off starts it again from 0.
        rampTime = std::fmin(rampTime + ZelvoEngine::Time::get_deltaTime(), 1.0f);
        driveRamp = std::pow(rampTime, 0.4f);
        if (Reversed())
            driveRamp = -driveRamp;
    }
    else
    {
        driveRamp = 0;
        rampTime = 0;
    }
    if (!hub)
        return;
    centre = hub->get_position();
    Ref<ZelvoEngine::Rigidbody> own = body ? body : get_rigidbody();
    ZelvoEngine::RaycastHit hit;
    // The 0.1 margin lets the ray reach slightly past the wheel's surface, so ground that only
    // just touches it is still found.
    rayHit = ZelvoEngine::Physics::Raycast(centre, contactDirection, hit, radius + kPressingWheelRayMargin, ~ignoredLayers);
    Ref<ZelvoEngine::Collider> hitCollider = rayHit ? hit.get_collider() : nullptr;
    const int32_t hitLayer = hitCollider ? hitCollider->get_gameObject()->get_layer() : 0;
    const bool notInner = hitCollider && hitCollider.Get() != innerCollider.Get();
    if (notInner && IsGroundLayer(hitLayer))
    {
        // On flat ground, where the normal points straight up, this is (1, 0, 0), so a positive
        // speed means moving toward +x.
        groundTangent = Vector3::Cross(hit.get_normal(), Vector3::get_forward());
        const float h = SpeedAlong(groundTangent);
        surfaceSpeed = 0;
        grounded = true;
        const bool staticGround = hitLayer == groundLayer;
        groundBody = staticGround ? nullptr : hitCollider->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>();
        // The limit also keeps the value under the root above 0. With a top speed of 15 and a
        // speed of 11.25 the root is sqrt(1 - 0.75) = 0.5, half of the ramped push.
        if (motorOn && maxSpeed > 0 && std::fabs(h) < maxSpeed)
        {
            const float t = std::sqrt(1 - std::fabs(h) / maxSpeed) * driveRamp * driveForce;
            DriveAlongGround(own, groundBody, hitCollider, !staticGround, groundTangent, t, hit.get_point());
        }
        // Crossing with back gives the opposite of the tangent, so the force works against h
        // whichever way the wheel slides. With h = 5 and a grip of 0.1 it is 0.5 toward -x on flat
        // ground.
        if (own)
            own->AddForceAtPosition(Vector3::Cross(hit.get_normal(), Vector3::get_back()) * (gripFactor * h),
                                    (centre + hit.get_point()) * 0.5f);
        hasTraction = true;
    }
    else
    {
        grounded = false;
        groundBody = nullptr;
        if (motorOn)
            surfaceSpeed = Reversed() ? -maxSpeed : maxSpeed;
        else
            surfaceSpeed *= kPressingWheelIdleDecay;
    }
    pressVector = Vector3::get_zero();
    // The vector is also worked out for ground that can move, but the force is applied only while
    // groundBody is null.
    if (notInner && hitLayer != noPressLayer && IsGroundLayer(hitLayer) && attached)
    {
        pressVector = contactDirection * pressForce;
        if (!groundBody && own)
            own->AddForceAtPosition(pressVector, (centre + hit.get_point()) * 0.5f);
    }
}

void MotorWheelPart::UpdatePart()
{
    if (!IsRunning())
        return;
    if (surfaceSpeed == 0)
        surfaceSpeed = SpeedAlong(groundTangent);
    const float z = get_transform()->get_rotation().get_eulerAngles().z;
    // Travelling one circumference makes one full turn, and the minus sign turns the wheel
    // clockwise as it moves toward +x. The check avoids dividing by zero when no sphere collider
    // gave a radius.
    if (circumference > 0)
        spinAngle += ZelvoEngine::Time::get_deltaTime() * (surfaceSpeed * -360 / circumference);
    // Taking off the part's own angle leaves the hub's angle in the world at spinAngle, however
    // the body is tilted.
    if (hub)
        hub->set_localRotation(Quaternion::AngleAxis(spinAngle - z, Vector3::get_forward()));
    if (face)
        face->set_localRotation(
            Quaternion::AngleAxis(8 * std::sin(2 * spinAngle * kPressingWheelDegreesToRadians) - z, Vector3::get_forward()));
    if (!achievementDone && AchievementReporter::get_IsInstantiated())
    {
        // Euler angles run from 0 to 360, so this range lies within 80 degrees of fully upside
        // down. A single frame outside it, or off the ground, starts the time again from 0.
        if (z > 100 && z < 260 && grounded)
        {
            upsideDownTime += ZelvoEngine::Time::get_deltaTime();
            if (upsideDownTime > kUpsideDownSeconds)
            {
                AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(kUpsideDownAchievement), 100);
                achievementDone = true;
            }
        }
        else
        {
            upsideDownTime = 0;
        }
    }
    if (attached)
        UpdateAttached();
    OnPartUpdate();
}

void MotorWheelPart::OnPartUpdate()
{
    // hasTraction turns true at the first ground hit, so a wheel that starts out spinning in the
    // air stays silent until it lands.
    if (std::fabs(surfaceSpeed) > 1 && hasTraction)
    {
        if (!motorSound)
        {
            Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
            Ref<SoundPlayer> player = SoundPlayer::get_Instance();
            // A level without the motor sound, or without the sound player, stays silent.
            Ref<ZelvoEngine::GameObject> started =
                sounds && sounds->pressingWheelMotor && player ? player->PlayLoop(sounds->pressingWheelMotor, get_transform())
                                                               : nullptr;
            motorSound = started ? started->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
            if (started && DebugUtil::AssertNotNull(motorSound, managed::String::FromUtf8("The wheel's motor sound has no audio source")))
                motorSound->set_volume(0);
        }
        if (motorSound)
        {
            // No top speed (no power): the lowest pitch rather than a division by zero.
            const float share = maxSpeed > 0 ? SpeedAlong(groundTangent) * 0.9f / maxSpeed : 0.0f;
            motorSound->set_pitch(ZelvoEngine::Mathf::Clamp(share, 0.1f, 1.0f));
            if (grounded)
            {
                // Silent at a speed of 1 and louder by 0.15 per unit, so 0.3 at a speed of 3. The
                // return skips the muting below, which a slow or airborne wheel reaches; its loop
                // plays on at volume 0, ready for the next time.
                motorSound->set_volume((std::fabs(surfaceSpeed) - 1) * 0.15f);
                return;
            }
        }
    }
    if (motorSound)
        motorSound->set_volume(0);
}
}  // namespace Game
