/*
 * Copies a spring joint's settings into plain fields and writes them back to a joint handed in
 * later. Record must run before ApplyTo, since an unfilled snapshot would write its zeros, a break
 * force of 0 among them. Neither method checks its joint for null, so the caller must pass a real
 * one.
 */
#include "Game/Contraption/LevelObjects/SpringSnapshot.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Physics/SpringJoint.h"

MANAGED_REGISTER(Game::SpringSnapshot, Game::kGameImage, "", "SpringSnapshot")
{
    builder.Sealed();
    // A further setting needs a field, a line here, and one in both Record and ApplyTo.
    MANAGED_FIELD(anchor);
    MANAGED_FIELD(connectedAnchor);
    MANAGED_FIELD(connectedBody);
    MANAGED_FIELD(autoConfigureConnectedAnchor);
    MANAGED_FIELD(breakForce);
    MANAGED_FIELD(breakTorque);
    MANAGED_FIELD(damper);
    MANAGED_FIELD(minDistance);
    MANAGED_FIELD(maxDistance);
    MANAGED_FIELD(enableCollision);
}

namespace Game
{
void SpringSnapshot::Record(const managed::Ref<ZelvoEngine::SpringJoint>& spring)
{
    anchor = spring->get_anchor();
    connectedAnchor = spring->get_connectedAnchor();
    // This keeps a reference to the other body, not a copy of its state, so a remade spring ties
    // to that same body.
    connectedBody = spring->get_connectedBody();
    autoConfigureConnectedAnchor = spring->get_autoConfigureConnectedAnchor();
    breakForce = spring->get_breakForce();
    breakTorque = spring->get_breakTorque();
    damper = spring->get_damper();
    minDistance = spring->get_minDistance();
    maxDistance = spring->get_maxDistance();
    enableCollision = spring->get_enableCollision();
}

void SpringSnapshot::ApplyTo(const managed::Ref<ZelvoEngine::SpringJoint>& spring) const
{
    spring->set_autoConfigureConnectedAnchor(autoConfigureConnectedAnchor);
    spring->set_anchor(anchor);
    spring->set_breakForce(breakForce);
    spring->set_breakTorque(breakTorque);
    spring->set_connectedAnchor(connectedAnchor);
    spring->set_connectedBody(connectedBody);
    spring->set_enableCollision(enableCollision);
    spring->set_maxDistance(maxDistance);
    spring->set_minDistance(minDistance);
    spring->set_damper(damper);
}
}  // namespace Game
