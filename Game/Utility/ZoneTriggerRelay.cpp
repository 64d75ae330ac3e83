/*
 * Passes trigger contacts of a zone on to the colliding object as a message, following the
 * settings of its owner. Round zones report on both enter and exit, other kinds only on exit and
 * only if ConeAccepts the position. Nothing is sent until an owner is set and active;
 * ActivateOwner can switch it on.
 */
#include "Game/Utility/ZoneTriggerRelay.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/SendMessageOptions.h"

MANAGED_REGISTER(Game::ZoneTriggerRelay, Game::kGameImage, "", "ZoneTriggerRelay")
{
    MANAGED_FIELD(owner).Private();
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_METHOD(get_owner);
    MANAGED_METHOD(set_owner);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(ActivateOwner);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

namespace
{
Ref<managed::String> ContactMessage() { return managed::String::FromUtf8(ColliderSetup::kContactMessage); }
}  // namespace

Ref<ColliderSetup> ZoneTriggerRelay::get_owner() const { return owner; }

void ZoneTriggerRelay::set_owner(Ref<ColliderSetup> value) { owner = std::move(value); }

void ZoneTriggerRelay::Awake() { cachedTransform = get_transform(); }

void ZoneTriggerRelay::RefreshPosition()
{
    if (!cachedTransform)
        cachedTransform = get_transform();
    // The position written is the one just read, so the object stays where it is.
    cachedTransform->set_position(cachedTransform->get_position());
}

void ZoneTriggerRelay::Update() { RefreshPosition(); }

void ZoneTriggerRelay::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (!owner || !other || owner->kind != ColliderSetup::kRoundZone || !owner->sendMessages || !owner->active)
        return;
    other->SendMessageUpwards(ContactMessage(), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

// The caller must have checked owner. The offset is flattened to x/y, and a point close to the tip
// counts in any direction. With capSize 1, outlineWidth 0.3 and coneAngle 90, a point 1.2 behind
// the tip passes; at distance 5, 40 degrees off the axis passes and 45 does not.
bool ZoneTriggerRelay::ConeAccepts(Vector3 point)
{
    const Vector3 own = get_transform()->get_position();
    const Vector3 offset(point.x - own.x, point.y - own.y, 0);
    if (offset.get_magnitude() <= owner->capSize + owner->outlineWidth)
        return true;
    return Vector3::Angle(offset, owner->get_transform()->get_up()) < owner->coneAngle * 0.5f;
}

void ZoneTriggerRelay::OnTriggerExit(Ref<ZelvoEngine::Collider> other)
{
    if (!owner || !other || !owner->sendMessages || !owner->active)
        return;
    // A round zone addresses only the collider's own object here, while its enter message also
    // goes up to the parents.
    if (owner->kind == ColliderSetup::kRoundZone)
        other->SendMessage(ContactMessage(), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
    else if (ConeAccepts(other->get_transform()->get_position()))
        other->SendMessageUpwards(ContactMessage(), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

void ZoneTriggerRelay::ActivateOwner()
{
    // An owner that is already active is left alone, so repeated calls do not start the switch
    // again.
    if (!owner || owner->active || !owner->keepCollidersEnabled)
        return;
    // Both flags are set before the calls below, which therefore run on an owner already marked
    // active.
    owner->active = true;
    owner->triggered = true;
    owner->SetLayer();
    owner->StartSwitch();
}
}  // namespace Game
