/*
 * Stops a flying hook in two ways that share StopAt and isAttached: a ray cast ahead in each
 * physics step, and the collision message. The ray stops the hook only on hookable objects, while
 * a collision can also pin it to other objects through the body's constraints. Release makes the
 * hook a trigger and clears the attachment; Rearm makes it solid again and puts it back at its
 * parent.
 */
#include "Game/Contraption/HookProjectile.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Collision.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::HookProjectile, Game::kGameImage, "", "HookProjectile")
{
    MANAGED_FIELD(isSolid).Private();
    MANAGED_FIELD(body).Private().NotSerialized();
    MANAGED_FIELD(isAttached).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(FixedUpdate);
    MANAGED_METHOD(OnCollisionEnter);
    MANAGED_METHOD(IsAttached);
    MANAGED_METHOD(SetSolid);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(Rearm);
    MANAGED_METHOD(SetVisible);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

namespace
{
// A null object counts as untagged, so callers need no check of their own.
bool HookHasTag(const Ref<ZelvoEngine::GameObject>& object, const char* tag)
{
    return object && object->CompareTag(managed::String::FromUtf8(tag));
}
}  // namespace

void HookProjectile::Awake() { body = GetComponent<ZelvoEngine::Rigidbody>(); }

Ref<ZelvoEngine::Rigidbody> HookProjectile::Body()
{
    if (!body)
        body = GetComponent<ZelvoEngine::Rigidbody>();
    return body;
}

void HookProjectile::SetSolid(bool value)
{
    isSolid = value;
    // The collider is a trigger exactly while the hook is not solid; a trigger passes through
    // things and gets no collision messages.
    if (Ref<ZelvoEngine::Collider> collider = GetComponent<ZelvoEngine::Collider>())
        collider->set_isTrigger(!value);
}

void HookProjectile::Release()
{
    // Replaces the constraints that OnCollisionEnter sets when it pins the hook, which would
    // otherwise still hold after the release.
    if (body)
        body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(56));
    SetSolid(false);
    isAttached = false;
}

void HookProjectile::Rearm()
{
    isAttached = false;
    SetSolid(true);
    Ref<ZelvoEngine::Transform> own = get_transform();
    // A hook without a parent is re-armed where it stands.
    if (Ref<ZelvoEngine::Transform> parent = own->get_parent())
        own->set_position(parent->get_position());
}

void HookProjectile::SetVisible(bool value) { get_gameObject()->SetActive(value); }

void HookProjectile::StopAt(Vector3 point)
{
    isAttached = true;
    // With the velocity at zero, the next FixedUpdate finds no reach and casts no ray.
    if (body)
        body->set_velocity(Vector3(0, 0, 0));
    get_transform()->set_position(point);
}

void HookProjectile::FixedUpdate()
{
    if (!body)
        return;
    // The distance covered in one physics step: at speed 20 and a step of 0.02 it is 0.4. Looking
    // that far ahead catches a target that a fast hook could jump over between two steps.
    const float reach = body->get_velocity().get_magnitude() * ZelvoEngine::Time::get_fixedDeltaTime();
    // Written as a negated comparison so that a NaN reach also returns here.
    if (!(reach > 0.1f))
        return;
    Ref<ZelvoEngine::Transform> own = get_transform();
    ZelvoEngine::RaycastHit hit;
    if (!ZelvoEngine::Physics::Raycast(own->get_position(), own->get_right(), hit, reach))
        return;
    Ref<ZelvoEngine::Collider> other = hit.get_collider();
    if (other && HookHasTag(other->get_gameObject(), kHookableTag))
        StopAt(hit.get_point());
}

void HookProjectile::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    if (!collision)
        return;
    Ref<ZelvoEngine::GameObject> other = collision->get_gameObject();
    if (!other || HookHasTag(other, kPartTag) || HookHasTag(other, kDebrisTag))
        return;
    Ref<managed::Array<ZelvoEngine::ContactPoint>> contacts = collision->get_contacts();
    // The first contact gives the stopping point; without contacts the hook stops where it is.
    const Vector3 point = contacts && contacts->GetLength() > 0 ? (*contacts)[0].get_point() : get_transform()->get_position();
    // A hookable object stops the hook on any layer; another solid object of another layer holds it.
    if (!isAttached && HookHasTag(other, kHookableTag))
        StopAt(point);
    else if (!isAttached && isSolid && other->get_layer() != get_gameObject()->get_layer())
    {
        StopAt(point);
        if (body)
            body->set_constraints(static_cast<ZelvoEngine::RigidbodyConstraints>(126));
    }
    // This test stands apart from the two above, so the pair stops colliding whether or not the
    // hook is attached.
    if (HookHasTag(other, kHookPassTag))
    {
        Ref<ZelvoEngine::Collider> own = GetComponent<ZelvoEngine::Collider>();
        if (own && collision->get_collider())
            ZelvoEngine::Physics::IgnoreCollision(collision->get_collider(), own);
    }
}
}  // namespace Game
