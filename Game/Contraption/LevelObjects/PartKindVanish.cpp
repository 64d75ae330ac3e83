/*
 * On a hit by a part of the one matching kind, parks the prop far below the level and leaves its
 * particle effect playing where the hit happened.
 */
#include "Game/Contraption/LevelObjects/PartKindVanish.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::PartKindVanish, Game::kGameImage, "", "PartKindVanish")
{
    MANAGED_FIELD(body).Private().NotSerialized();
    MANAGED_FIELD(prop).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnCollisionEnter);
}

namespace Game
{
using managed::Ref;

void PartKindVanish::Awake()
{
    prop = GetComponent<PhysicsProp>();
    body = GetComponent<ZelvoEngine::Rigidbody>();
}

void PartKindVanish::OnCollisionEnter(Ref<ZelvoEngine::Collision> collision)
{
    Ref<ZelvoEngine::Collider> other = collision ? collision->get_collider() : nullptr;
    Ref<PartBase> part = other ? other->GetComponent<PartBase>() : nullptr;
    if (!part || part->kind != kVanishingKind)
        return;
    if (prop && prop->breakParticles)
    {
        // Unparented before the move below, or the effect would travel down with the prop.
        prop->breakParticles->get_transform()->set_parent(Ref<ZelvoEngine::Transform>());
        prop->breakParticles->Play();
    }
    // A kinematic body does not go on falling from the parking place.
    if (body)
        body->set_isKinematic(true);
    get_transform()->set_position(ZelvoEngine::Vector3(0, -1000, 0));
}
}  // namespace Game
