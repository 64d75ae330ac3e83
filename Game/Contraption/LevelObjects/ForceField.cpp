/*
 * Keeps a list of the objects in its trigger and pushes their bodies each fixed step with the
 * vector that ForceAt works out from kind, position and time. Start checks strength, angle and
 * target offset before they are used. Trigger entry adds objects through the name filter, and an
 * object listed twice is pushed twice per step. The bumper kind skips that step and works in
 * OnCollisionEnter, through BounceVelocity.
 */
#include "Game/Contraption/LevelObjects/ForceField.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::ForceField, Game::kGameImage, "", "ForceField")
{
    MANAGED_FIELD(strength);
    MANAGED_FIELD(angle);
    MANAGED_FIELD(pattern);
    MANAGED_FIELD(distanceFalloff);
    MANAGED_FIELD(filterMode);
    MANAGED_FIELD(componentNames);
    MANAGED_FIELD(objectsInside).Private().NotSerialized();
    MANAGED_FIELD(targetOffset);
    MANAGED_FIELD(kind);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::ForceMode;
using ZelvoEngine::GameObject;
using ZelvoEngine::Rigidbody;
using ZelvoEngine::Vector3;

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

// Looks on the object itself, not its parents, so a collider on a child object without a Rigidbody
// is not admitted.
Ref<Rigidbody> OwnBody(const Ref<GameObject>& object) { return object ? object->GetComponent<Rigidbody>() : nullptr; }
}  // namespace

void ForceField::Construct()
{
    MonoBehaviour::Construct();
    // Both lists must exist before the first trigger message, since the handlers use them without
    // a null test.
    componentNames = managed::New<managed::List<Ref<managed::String>>>();
    objectsInside = managed::New<managed::List<Ref<GameObject>>>();
}

void ForceField::Start() { CheckSettings(); }

void ForceField::CheckSettings()
{
    strength = CheckSetting(strength, -kMaxStrength, kMaxStrength, 0.0f, "strength", this);
    angle = CheckSetting(angle, -kMaxStrength, kMaxStrength, 0.0f, "angle", this);
    // One bad component discards the whole offset: (3, NaN, 0) becomes (0, 0, 0).
    if (!std::isfinite(targetOffset.x) || !std::isfinite(targetOffset.y) || !std::isfinite(targetOffset.z))
    {
        ReportSettingProblem(this, "targetOffset is not finite; the field's own position is used");
        targetOffset = Vector3::get_zero();
    }
}

void ForceField::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (other && OwnBody(other->get_gameObject()))
        Admit(other);
}

void ForceField::Admit(const Ref<ZelvoEngine::Collider>& other)
{
    Ref<GameObject> object = other->get_gameObject();
    // Without names the filter mode is not consulted, and any object with a body gets in.
    if (componentNames->get_Count() == 0)
    {
        objectsInside->Add(object);
        return;
    }
    for (int32_t i = 0; i < componentNames->get_Count(); ++i)
    {
        const bool carries = static_cast<bool>(other->GetComponent(componentNames->get_Item(i)));
        if ((filterMode == 0 && carries) || (filterMode == 1 && !carries))
            objectsInside->Add(object);
    }
}

void ForceField::OnTriggerExit(Ref<ZelvoEngine::Collider> other)
{
    if (other)
        objectsInside->Remove(other->get_gameObject());
}

Vector3 ForceField::Direction() const
{
    // Angle 0 points right, 90 up and 180 left. These are fixed axes, so rotating the object does
    // not turn the push.
    return Vector3::get_right() * std::cos(angle * kDegreesToRadians) +
           Vector3::get_up() * std::sin(angle * kDegreesToRadians);
}

Vector3 ForceField::ForceAt(Vector3 position, float t)
{
    switch (kind)
    {
    case kSteadyPush:
    {
        const Vector3 force = Direction() * strength;
        if (!distanceFalloff)
            return force;
        // The clamp bounds the falloff at both ends: strength 50 gives 50 at distance 0.2, 5 at
        // distance 10, and 0.5 from 100 outwards.
        const float r = ZelvoEngine::Mathf::Clamp(Vector3::Distance(position, get_transform()->get_position()), 1.0f, 100.0f);
        return force / r;
    }
    case kPullToPoint:
        // Normalizing drops the distance, so the pull is as strong far away as close by.
        return (get_transform()->get_position() + targetOffset - position).get_normalized() * strength;
    case kTimedPush:
    {
        // t is taken as radians, so patterns 0 and 1 repeat every 6.28 and point backwards for
        // half of that. Patterns 2 and 3 share one factor that stays between 0 and 1.
        float factor;
        if (pattern == 0)
            factor = std::sin(t);
        else if (pattern == 1)
            factor = std::cos(t);
        else if (pattern == 2 || pattern == 3)
            factor = std::fabs(std::cos(t));
        else
            return Vector3::get_zero();
        return Direction() * strength * factor;
    }
    default:
        return Vector3::get_zero();
    }
}

void ForceField::FixedUpdate()
{
    if (kind != kSteadyPush && kind != kPullToPoint && kind != kTimedPush)
        return;
    // Read once, so that all bodies get the same phase of the swing in this step.
    const float t = ZelvoEngine::Time::get_time();
    const ForceMode mode = kind == kPullToPoint ? ForceMode::Acceleration : ForceMode::Force;
    for (int32_t i = 0; i < objectsInside->get_Count(); ++i)
    {
        Ref<GameObject> object = objectsInside->get_Item(i);
        // Looked up anew each step, so an entry that has lost its Rigidbody since it entered is
        // passed over.
        Ref<Rigidbody> body = OwnBody(object);
        if (body)
            body->AddForce(ForceAt(object->get_transform()->get_position(), t), mode);
    }
}

Vector3 ForceField::BounceVelocity(Vector3 velocity, Vector3 n) const
{
    // a is the speed along n. With strength 5 and n (1, 0, 0), velocity (-3, 2, 0) becomes (5, 2,
    // 0) and (-8, 2, 0) becomes (8, 2, 0).
    const float a = Vector3::Dot(n, velocity);
    return (velocity - n * a) + n * ZelvoEngine::Mathf::Max(strength, std::fabs(a));
}

void ForceField::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    if (kind != kBumper || !collision || !collision->get_rigidbody())
        return;
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision->get_contacts();
    // The field's own up axis, so the top face turns with the object.
    const Vector3 up = get_transform()->get_up();
    for (int32_t i = 0; contacts && i < contacts->GetLength(); ++i)
    {
        // The engine gives each contact's normal towards the field: its face's outward normal is the
        // reverse.
        if (Vector3::Dot(-(*contacts)[i].get_normal(), up) > kTopFaceCosine)
            continue;
        Ref<Rigidbody> body = collision->get_rigidbody();
        if (!body)
            break;
        // n runs from the field's position to the body's, not along the contact normal. It is the
        // same for each contact here, so throwing a body that already moves outward fast enough
        // changes nothing.
        const Vector3 n = (body->get_transform()->get_position() - get_transform()->get_position()).get_normalized();
        body->set_velocity(BounceVelocity(body->get_velocity(), n));
        if (Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>())
            animation->Play();
    }
}
}  // namespace Game
