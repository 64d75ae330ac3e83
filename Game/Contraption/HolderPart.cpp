/*
 * Ties a held part to its holder when the contraption starts: a breakable joint goes on the held
 * part's object, then the holder's collider stops colliding with the held part's whole transform
 * tree. With no held part nothing happens.
 */
#include "Game/Contraption/HolderPart.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/FixedJoint.h"
#include "ScriptApi/Physics/Physics.h"

MANAGED_REGISTER(Game::HolderPart, Game::kGameImage, "", "HolderPart")
{
}

namespace Game
{
using managed::Ref;

void HolderPart::OnContraptionStart()
{
    if (!heldPart)
        return;
    Ref<ZelvoEngine::FixedJoint> joint = heldPart->get_gameObject()->AddComponent<ZelvoEngine::FixedJoint>();
    if (joint)
    {
        joint->set_connectedBody(body);
        // Both parts add to the limit: break forces of 100 and 50 give a joint that breaks at 150.
        joint->set_breakForce(Contraption::GetBreakForce(GetJointStrength()) +
                              Contraption::GetBreakForce(heldPart->GetJointStrength()));
        if (contraption)
            contraption->AddPartJoint(Ref<PartBase>(this), heldPart, joint);
    }
    // This runs even when no joint could be added, but not when the holder has no collider.
    if (Ref<ZelvoEngine::Collider> own = get_collider())
        IgnoreCollisionsWith(heldPart->get_transform(), own);
}

void HolderPart::IgnoreCollisionsWith(const Ref<ZelvoEngine::Transform>& node, const Ref<ZelvoEngine::Collider>& own)
{
    Ref<ZelvoEngine::GameObject> object = node->get_gameObject();
    // An inactive object is skipped, but the walk still goes on to its children.
    if (object->get_activeInHierarchy())
        if (Ref<ZelvoEngine::Collider> collider = object->get_collider())
            ZelvoEngine::Physics::IgnoreCollision(own, collider);
    for (int32_t i = 0; i < node->get_childCount(); ++i)
        IgnoreCollisionsWith(node->GetChild(i), own);
}
}  // namespace Game
