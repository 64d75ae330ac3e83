/*
 * Rolls a wheel visual to match the ground passing under it. The physics step finds the ground and
 * clears the roll speed; the next frame measures it afresh, turns the visuals and then passes it
 * to the sound step. Both steps share the roll speed, where 0 means not yet measured, and the
 * ground tangent and body. The loop's audio source is created only when the wheel first rolls fast
 * enough to be heard.
 */
#include "Game/Contraption/RollingWheelPart.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Physics/RaycastHit.h"
#include "ScriptApi/Physics/SphereCollider.h"

MANAGED_REGISTER(Game::RollingWheelPart, Game::kGameImage, "", "RollingWheelPart")
{
    MANAGED_FIELD(wheelCenter).Private().NotSerialized();
    MANAGED_FIELD(groundDirection).Private().NotSerialized();
    MANAGED_FIELD(radius).Private().NotSerialized();
    MANAGED_FIELD(circumference).Private().NotSerialized();
    MANAGED_FIELD(spinVisual).Private().NotSerialized();
    MANAGED_FIELD(wobbleVisual).Private().NotSerialized();
    MANAGED_FIELD(wheelVisual).Private().NotSerialized();
    MANAGED_FIELD(rollSpeed).Private().NotSerialized();
    MANAGED_FIELD(groundTangent).Private().NotSerialized();
    MANAGED_FIELD(spinAngle).Private().NotSerialized();
    MANAGED_FIELD(rollLoop).Private().NotSerialized();
    MANAGED_FIELD(wheelCollider).Private().NotSerialized();
    MANAGED_FIELD(groundBody).Private().NotSerialized();
    MANAGED_FIELD(grounded).Private().NotSerialized();
    MANAGED_METHOD(OnCollisionStay).Virtual();
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(StartRollSound);
    MANAGED_METHOD(SurfaceSpeed);
    MANAGED_METHOD(LoopVolume);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kRollingWheelTwoPi = 6.2831855f;
constexpr float kRollingWheelRayMargin = 0.1f;
constexpr float kRollingWheelAirborneDecay = 0.98f;
constexpr float kRollingWheelDegreesToRadians = 0.017453292f;
}  // namespace

bool RollingWheelPart::IsRunning() { return contraption && contraption->IsRunning(); }

void RollingWheelPart::OnContraptionStart()
{
    PartBase::OnContraptionStart();
    Ref<Transform> transform = get_transform();
    spinVisual = transform->Find(managed::String::FromUtf8(kSpinVisualName));
    wobbleVisual = transform->Find(managed::String::FromUtf8(kWobbleVisualName));
    // The spinning visual wins when both exist. Its sphere collider gives the radius; without one
    // the radius and circumference stay 0 and the visuals do not advance.
    wheelVisual = spinVisual ? spinVisual : wobbleVisual;
    if (wheelVisual)
        if (Ref<ZelvoEngine::SphereCollider> sphere = wheelVisual->get_gameObject()->GetComponent<ZelvoEngine::SphereCollider>())
        {
            radius = sphere->get_radius();
            circumference = radius * kRollingWheelTwoPi;
        }
    if (Ref<Transform> child = transform->Find(managed::String::FromUtf8(kWheelColliderName)))
        wheelCollider = child->get_gameObject()->get_collider();
}

void RollingWheelPart::OnCollisionStay(Ref<ZelvoEngine::Collision> collision)
{
    PartBase::OnCollisionStay(collision);
    FirstContactDirection(collision, wheelCollider, wheelCenter, groundDirection);
}

void RollingWheelPart::FixedUpdate()
{
    if (!IsRunning() || !wheelVisual)
        return;
    wheelCenter = wheelVisual->get_position();
    ZelvoEngine::RaycastHit hit;
    // The ray starts at the wheel's centre, so it must cover the radius before it reaches the
    // ground; the extra 0.1 bridges small gaps. A hit on the wheel's own collider counts as
    // airborne.
    if (ZelvoEngine::Physics::Raycast(wheelCenter, groundDirection, hit, radius + kRollingWheelRayMargin) &&
        hit.get_collider().Get() != wheelCollider.Get())
    {
        Ref<ZelvoEngine::GameObject> ground = hit.get_collider()->get_gameObject();
        // On the ground layer no body is kept, so the speed is taken against the world; on
        // anything else the motion of what lies underneath is subtracted.
        groundBody = ground->get_layer() != groundLayer ? ground->GetComponent<ZelvoEngine::Rigidbody>() : nullptr;
        // For a flat floor the normal (0, 1, 0) crossed with forward (0, 0, 1) gives (1, 0, 0), so
        // rolling right is a positive speed.
        groundTangent = Vector3::Cross(hit.get_normal(), Vector3::get_forward());
        // Measured again by the next frame.
        rollSpeed = 0;
        grounded = true;
        return;
    }
    // Off the ground the wheel spins down instead of stopping: 50 steps at 0.98 leave about 36% of
    // the speed.
    rollSpeed *= kRollingWheelAirborneDecay;
    groundBody = nullptr;
    grounded = false;
}

float RollingWheelPart::SurfaceSpeed(Vector3 tangent)
{
    Vector3 v = body ? body->get_velocity() : Vector3::get_zero();
    if (groundBody)
        v = v - groundBody->get_velocity();
    return Vector3::Dot(v, tangent);
}

void RollingWheelPart::UpdatePart()
{
    if (!IsRunning())
        return;
    // Frames that fall between two physics steps reuse the speed already measured, since only a
    // grounded step resets it to 0.
    if (rollSpeed == 0)
        rollSpeed = SurfaceSpeed(groundTangent);
    // The visuals are children of a body that turns by itself. Taking its angle off leaves the
    // visual at the spin angle alone, so the body's rotation is not counted twice.
    const float z = get_transform()->get_rotation().get_eulerAngles().z;
    // One circumference rolled is one full turn, negative because rolling right turns clockwise.
    // With a radius of 0.5, a speed of 3.14 gives about -360 degrees per second.
    if (circumference > 0)
        spinAngle += ZelvoEngine::Time::get_deltaTime() * rollSpeed * -360 / circumference;
    if (spinVisual)
        spinVisual->set_localRotation(Quaternion::AngleAxis(spinAngle - z, Vector3::get_forward()));
    // The face rocks up to 8 degrees either way, twice per turn: a spin angle of 45 gives sin(90)
    // x 8 = 8.
    if (wobbleVisual)
        wobbleVisual->set_localRotation(
            Quaternion::AngleAxis(std::sin(2 * spinAngle * kRollingWheelDegreesToRadians) * 8 - z, Vector3::get_forward()));
    OnPartUpdate();
}

float RollingWheelPart::LoopVolume(float speed)
{
    // A speed of 3 or -3 gives 0.4, and 6 gives 1. The curve starts from 0 at the speed where the
    // loop is first started, so it comes in without a jump.
    const float magnitude = std::fabs(speed);
    return magnitude > 1 ? (magnitude - 1) * 0.2f : 0.0f;
}

void RollingWheelPart::OnPartUpdate()
{
    if (std::fabs(rollSpeed) > 1 && grounded)
    {
        if (!rollLoop)
            StartRollSound();
        if (rollLoop)
            rollLoop->set_volume(LoopVolume(rollSpeed));
        return;
    }
    // The loop is muted, not stopped, so the same source carries on when the wheel rolls again.
    if (rollLoop)
        rollLoop->set_volume(0);
}

void RollingWheelPart::StartRollSound()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<ZelvoEngine::AudioSource> loop;
    // Any other kind leaves here with no source, and its wheel rolls silently.
    if (sounds && (kind == 7 || kind == 38))
        loop = sounds->rollingLoopA;
    else if (sounds && kind == 19)
        loop = sounds->rollingLoopB;
    else if (sounds && kind == 27)
        loop = sounds->rollingLoopC;
    else
        return;
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    // A level without the loop in its library, or without the sound player, stays silent.
    if (!loop || !player)
        return;
    Ref<ZelvoEngine::GameObject> started = player->PlayLoop(loop, get_transform());
    rollLoop = started ? started->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
    // Muted at first; the caller sets the real volume straight after, in the same frame.
    if (DebugUtil::AssertNotNull(rollLoop, managed::String::FromUtf8("The rolling wheel's loop has no audio source")))
        rollLoop->set_volume(0);
}
}  // namespace Game
