#pragma once
// ZoneTriggerRelay: on a zone's trigger child; passes contacts with the zone's spheres on to the
// touching objects as the zone's contact message, while its zone is on and sends messages. A cone
// zone passes a leaving object on only when it left through the cap or within the cone's opening.
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class ColliderSetup;

class ZoneTriggerRelay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ZoneTriggerRelay, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ColliderSetup> owner;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;

    managed::Ref<ColliderSetup> get_owner() const;
    void set_owner(managed::Ref<ColliderSetup> value);

    void Awake();
    void Update();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    // A contact asks the zone to switch on: only a zone whose colliders stay enabled while off can
    // be reached that way.
    void ActivateOwner();

    // Writes the position back unchanged, which keeps the physics world testing the triggers of a
    // zone that does not move.
    void RefreshPosition();
    // Whether a point leaving a cone zone at `point` counts: within the cap's reach of the relay, or
    // within half the opening angle of the owner's up direction (z ignored).
    bool ConeAccepts(ZelvoEngine::Vector3 point);
};
}  // namespace Game
