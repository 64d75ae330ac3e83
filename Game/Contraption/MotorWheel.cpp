/*
 * Drives a wheel along the ground it touches, turns its visible parts and mixes its sounds.
 * Collisions supply a contact direction; FixedUpdate casts a ray along it from the hub, then
 * either pushes along the ground or lets the wheel spin in the air. UpdatePart turns the resulting
 * surfaceSpeed into hub and face rotation and then calls OnPartUpdate for the sounds. Between the
 * two, a surfaceSpeed of 0 is a signal: the wheel is on the ground and its speed is to be taken
 * from real motion. Power arrives through the contraption, which scales both force and top speed.
 */
#include "Game/Contraption/MotorWheel.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/SphereCollider.h"

// The fields in their declared order (MotorWheelPart registers a list much like it: MotorWheel.h says why).
MANAGED_REGISTER(Game::MotorWheel, Game::kGameImage, "", "MotorWheel")
{
    MANAGED_FIELD(driveSetting);
    MANAGED_FIELD(motorOn).Private().NotSerialized();
    MANAGED_FIELD(maxSpeed).Private().NotSerialized();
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
    MANAGED_FIELD(rollSound).Private().NotSerialized();
    MANAGED_FIELD(spinLoopSound).Private().NotSerialized();
    MANAGED_FIELD(spinStartSound).Private().NotSerialized();
    MANAGED_FIELD(hasTraction).Private().NotSerialized();
    MANAGED_FIELD(wheelBody).Private().NotSerialized();
    MANAGED_FIELD(onSlipperyGround).Private().NotSerialized();
    MANAGED_FIELD(spinOutActive).Private().NotSerialized();
    MANAGED_FIELD(lastReversed).Private().NotSerialized();
    MANAGED_FIELD(spinOutTime).Private().NotSerialized();
    MANAGED_METHOD(OnPartUpdate).Virtual();
    MANAGED_METHOD(IsGrounded);
    MANAGED_METHOD(OnCollisionStay).Virtual();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(DriveForceAt);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kTwoPi = 6.2831855f;
// The ray reaches this far past the radius, so a wheel lifted slightly off the surface still
// counts as grounded.
constexpr float kGroundRayMargin = 0.1f;
// Applied once per fixed step: after 50 steps about 36 percent of the spin is left.
constexpr float kIdleSpinDecay = 0.98f;
constexpr float kSlipperySpin = 15.0f;
constexpr float kDegreesToRadians = 0.017453292f;
// Seconds of spin-out before its loop starts.
constexpr float kSpinOutLoopDelay = 1.4f;

// Null without a registry; OnPartUpdate checks for that before it reads an entry.
Ref<SoundLibrary> Sounds()
{
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    return registry ? registry->soundLibrary : nullptr;
}
}  // namespace

void MotorWheel::Start()
{
    Ref<Transform> transform = get_transform();
    hub = transform->Find(managed::String::FromUtf8(kHubName));
    face = transform->Find(managed::String::FromUtf8(kFaceName));
    // Without a sphere collider the radius keeps the value it had. The circumference is derived
    // from it, so it must come after.
    if (Ref<ZelvoEngine::SphereCollider> sphere = get_gameObject()->GetComponent<ZelvoEngine::SphereCollider>())
        radius = sphere->get_radius();
    circumference = radius * kTwoPi;
    if (Ref<Transform> inner = transform->Find(managed::String::FromUtf8(kInnerName)))
        innerCollider = inner->get_gameObject()->get_collider();
}

void MotorWheel::OnGroupsChanged()
{
    wheelBody = body;
    // Without a contraption the factor is 0, which makes maxSpeed 0, and DriveOn then applies no
    // push.
    const float factor = contraption ? contraption->GetPowerFactor(Ref<PartBase>(this)) : 0;
    driveForce = factor * driveSetting;
    maxSpeed = factor * kTopSpeedPerPower;
}

void MotorWheel::Toggle() { SetOn(!motorOn); }

void MotorWheel::SetOn(bool on)
{
    // The flag changes before the power refresh, so whatever the refresh reaches sees the new
    // state.
    motorOn = on;
    // Ending the spin-out lets the next one play its start sound again.
    if (!on)
        spinOutActive = false;
    if (contraption)
        contraption->RefreshGroupPower(groupIndex);
}

void MotorWheel::OnContraptionStart()
{
    PartBase::OnContraptionStart();
    spinOutActive = false;
}

void MotorWheel::OnCollisionStay(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionStay(collision);
    // The centre passed here is the hub position stored by the last fixed step that got that far.
    FirstContactDirection(collision, innerCollider, centre, contactDirection);
}

bool MotorWheel::IsRunning() { return motorOn; }

bool MotorWheel::ControlPartOn()
{
    // The contraption is not checked here; FixedUpdate, which calls this, has already returned if
    // there is none.
    if (!contraption->GroupHasControlPart(Ref<PartBase>(this)))
        return false;
    Ref<PartBase> control = contraption->GetGroupControlPart(Ref<PartBase>(this));
    return control && control->IsOn();
}

Vector3 MotorWheel::RelativeVelocity()
{
    const Vector3 own = wheelBody ? wheelBody->get_velocity() : Vector3(0, 0, 0);
    // Speed counts relative to a moving ground: a wheel at 5 on a platform moving at 3 the same
    // way has 2.
    return groundBody ? own - groundBody->get_velocity() : own;
}

float MotorWheel::DriveForceAt(float s, float top, float ramp, float force, bool slippery)
{
    // A top speed of 0 would divide by zero and a speed beyond it would put a negative number
    // under the root. The negated tests also turn away values that are not numbers.
    if (!(top > 0) || !(s > -top && s < top))
        return 0;
    // Full push at rest, falling to nothing at top speed: with top 10, s 7.5, ramp 1 and force 100
    // the root is 0.5 and the push 50.
    float push = std::sqrt(1 - std::fabs(s) / top) * ramp * force;
    // Slippery ground leaves a quarter of the push at rest or when rolling backwards, rising
    // towards three quarters near top speed. The example above becomes 50 * 0.625 = 31.25.
    if (slippery)
        push *= ZelvoEngine::Mathf::Clamp(s, 0.0f, top) / top * 0.5f + 0.25f;
    return push;
}

void MotorWheel::FixedUpdate()
{
    if (!contraption || !contraption->IsRunning())
        return;
    // Read again at every step, so a change of power reaches the force without waiting for
    // OnGroupsChanged.
    driveForce = contraption->GetPowerFactor(Ref<PartBase>(this)) * driveSetting;
    const bool running = IsRunning();
    if (running)
    {
        rampTime = std::fmin(rampTime + ZelvoEngine::Time::get_deltaTime(), 1.0f);
        // The ramp rises steeply and then flattens over one second: about 0.4 after 0.1 s, 0.76
        // after 0.5 s and 1 at the end.
        driveRamp = std::pow(rampTime, 0.4f);
        if (contraption->GroupHasControlPart(Ref<PartBase>(this)))
        {
            Ref<PartBase> control = contraption->GetGroupControlPart(Ref<PartBase>(this));
            const bool reversed = control && control->IsOn();
            // A change of direction counts as a new spin-out, with its own start sound and delay.
            if (reversed != lastReversed)
                spinOutActive = false;
            // The sign of the ramp carries the direction into the push. It is computed afresh from
            // rampTime each step, so the negation does not build up.
            if (reversed)
                driveRamp = -driveRamp;
            lastReversed = reversed;
        }
    }
    else
    {
        driveRamp = 0;
        rampTime = 0;
    }

    if (!hub)
        return;
    centre = hub->get_position();
    onSlipperyGround = false;
    ZelvoEngine::RaycastHit hit;
    // A hit on the wheel's own inner collider is not ground, and the wheel is then treated as
    // being in the air.
    if (ZelvoEngine::Physics::Raycast(centre, contactDirection, hit, radius + kGroundRayMargin) &&
        hit.get_collider().Get() != innerCollider.Get())
    {
        DriveOn(hit, running);
        return;
    }
    grounded = false;
    groundBody = nullptr;
    // In the air a running wheel shows its top speed at once, without the ramp; a stopped one runs
    // down gradually.
    if (running)
        surfaceSpeed = ControlPartOn() ? -maxSpeed : maxSpeed;
    else
        surfaceSpeed *= kIdleSpinDecay;
}

void MotorWheel::DriveOn(const ZelvoEngine::RaycastHit& hit, bool running)
{
    const float s = Vector3::Dot(RelativeVelocity(), get_transform()->get_right());
    // On flat ground the normal (0, 1, 0) crossed with forward (0, 0, 1) gives (1, 0, 0), so a
    // positive push goes right; on a slope the tangent follows the surface.
    groundTangent = Vector3::Cross(hit.get_normal(), Vector3::get_forward());
    // Zero asks UpdatePart to work the speed out from the real motion along the tangent.
    surfaceSpeed = 0;
    grounded = true;
    Ref<ZelvoEngine::Collider> ground = hit.get_collider();
    groundBody = ground ? ground->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>() : nullptr;
    if (running && maxSpeed > 0 && s > -maxSpeed && s < maxSpeed)
    {
        Ref<Transform> hitTransform = hit.get_transform();
        onSlipperyGround = hitTransform && hitTransform->CompareTag(managed::String::FromUtf8(kSlipperyTag));
        const float push = DriveForceAt(s, maxSpeed, driveRamp, driveForce, onSlipperyGround);
        DriveAlongGround(wheelBody, groundBody, ground, true, groundTangent, push, hit.get_point());
    }
    // Opens the sounding branch of OnPartUpdate, which stays closed for a wheel that has only spun
    // in the air.
    hasTraction = true;
}

void MotorWheel::UpdatePart()
{
    if (!contraption || !contraption->IsRunning())
        return;
    if (surfaceSpeed == 0)
        surfaceSpeed = Vector3::Dot(RelativeVelocity(), groundTangent);
    const float z = get_transform()->get_rotation().get_eulerAngles().z;
    // A running wheel on slippery ground shows this fixed spin however slowly it really moves. The
    // sounds use the same value.
    if (IsRunning() && onSlipperyGround)
        surfaceSpeed = kSlipperySpin;
    // One circumference of travel is one full turn: speed 4 on a circumference of 2 gives -720
    // degrees per second, the minus making rightward travel turn clockwise.
    if (circumference > 0)
        spinAngle += ZelvoEngine::Time::get_deltaTime() * (surfaceSpeed * -360 / circumference);
    // Taking off the wheel's own z angle stops the body's rotation from being added to the spin
    // angle.
    if (hub)
        hub->set_localRotation(Quaternion::AngleAxis(spinAngle - z, Vector3::get_forward()));
    if (face)
    {
        // The face does not spin with the hub but rocks by up to 8 degrees, twice per turn: a spin
        // angle of 45 gives sin 90 = 1 and so the full 8.
        float wobble = std::sin(2 * spinAngle * kDegreesToRadians) * 8 - z;
        if (onSlipperyGround)
            wobble *= 2;
        face->set_localRotation(Quaternion::AngleAxis(wobble, Vector3::get_forward()));
    }
    // Comes last because the sounds depend on the final surfaceSpeed.
    OnPartUpdate();
}
// ---- sounds ----

void MotorWheel::EnsureLoop(Ref<ZelvoEngine::AudioSource>& loop, const Ref<ZelvoEngine::AudioSource>& entry)
{
    // A loop is started once and kept; from then on callers only change its volume.
    if (loop)
        return;
    // A level without the library entry, or without the sound player, stays silent.
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!entry || !player)
        return;
    Ref<ZelvoEngine::GameObject> started = player->PlayLoop(entry, get_transform());
    loop = started ? started->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
    // Starts silent, so nothing is heard before the caller sets the volume.
    if (DebugUtil::AssertNotNull(loop, managed::String::FromUtf8("The wheel's loop sound has no audio source")))
        loop->set_volume(0);
}

void MotorWheel::DropSpinStart()
{
    if (!spinStartSound)
        return;
    spinStartSound->Stop();
    ZelvoEngine::Object::Destroy(spinStartSound->get_gameObject().Get());
    // Clearing the reference makes repeated calls harmless and leaves room for the next start
    // sound.
    spinStartSound = nullptr;
}

float MotorWheel::SpinOutVolume()
{
    const float along = wheelBody ? wheelBody->get_velocity().x : 0.0f;
    const float k = lastReversed ? -0.1f : 0.1f;
    // Loudest when the skidding wheel gets nowhere: 0.4 at rest, 0.2 at an x speed of 5 and 0 from
    // 10 on. In reverse the sign flips, so moving left quiets it instead.
    return (1.0f - ZelvoEngine::Mathf::Clamp01(k * along)) * 0.4f;
}

void MotorWheel::OnPartUpdate()
{
    Ref<SoundLibrary> sounds = Sounds();
    if (std::fabs(surfaceSpeed) > 1 && hasTraction)
    {
        if (onSlipperyGround && IsRunning())
        {
            spinOutTime += ZelvoEngine::Time::get_deltaTime();
            if (!spinOutActive)
            {
                spinOutActive = true;
                // Restarts the count after the addition above, so the loop's delay runs from this
                // frame.
                spinOutTime = 0;
                if (spinLoopSound)
                    spinLoopSound->set_volume(0);
                // An earlier start sound must go first, since its reference is about to be
                // overwritten.
                DropSpinStart();
                Ref<SoundPlayer> player = SoundPlayer::get_Instance();
                if (player && sounds && sounds->wheelSpinStart)
                {
                    const Vector3 at = get_transform()->get_position();
                    spinStartSound = player->PlayAtPosition(sounds->wheelSpinStart, at.x, at.y, at.z);
                }
                if (spinStartSound)
                {
                    spinStartSound->set_volume(SpinOutVolume());
                    spinStartSound->Play();
                }
            }
            if (spinOutTime > kSpinOutLoopDelay)
            {
                // The loop takes over only after the delay, and is created the first time it is
                // needed.
                EnsureLoop(spinLoopSound, sounds ? sounds->wheelSpinLoop : nullptr);
                if (spinLoopSound)
                    spinLoopSound->set_volume(SpinOutVolume());
            }
        }
        else
        {
            DropSpinStart();
            if (spinLoopSound)
                spinLoopSound->set_volume(0);
        }
        EnsureLoop(rollSound, sounds ? sounds->wheelRoll : nullptr);
        // Subtracting the threshold of 1 lets the sound fade in from 0 instead of jumping: a speed
        // of 3 gives 0.3.
        if (rollSound)
            rollSound->set_volume((std::fabs(surfaceSpeed) - 1) * 0.15f);
        return;
    }
    // The loops are muted rather than destroyed, so EnsureLoop finds them again when the wheel
    // picks up speed.
    if (rollSound)
        rollSound->set_volume(0);
    if (spinLoopSound)
        spinLoopSound->set_volume(0);
    DropSpinStart();
}
}  // namespace Game
