/*
 * Copies a hinge joint's settings into fields with Record and writes them onto a hinge with
 * ApplyTo. Record comes first, as ApplyTo writes whatever the fields hold at that moment. Both use
 * the hinge without a null check, so the caller must pass a live one.
 */
#include "Game/Contraption/LevelObjects/HingeSnapshot.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Physics/HingeJoint.h"

MANAGED_REGISTER(Game::HingeSnapshot, Game::kGameImage, "", "HingeSnapshot")
{
    MANAGED_FIELD(connectedBody);
    MANAGED_FIELD(anchor);
    MANAGED_FIELD(axis);
    MANAGED_FIELD(connectedAnchor);
    MANAGED_FIELD(autoConfigureConnectedAnchor);
    MANAGED_FIELD(useMotor);
    MANAGED_FIELD(motor);
    MANAGED_FIELD(useSpring);
    MANAGED_FIELD(spring);
    MANAGED_FIELD(useLimits);
    MANAGED_FIELD(limits);
    MANAGED_FIELD(breakForce);
    MANAGED_FIELD(breakTorque);
}

namespace Game
{
void HingeSnapshot::Record(const managed::Ref<ZelvoEngine::HingeJoint>& hinge)
{
    connectedBody = hinge->get_connectedBody();
    anchor = hinge->get_anchor();
    axis = hinge->get_axis();
    connectedAnchor = hinge->get_connectedAnchor();
    autoConfigureConnectedAnchor = hinge->get_autoConfigureConnectedAnchor();
    useMotor = hinge->get_useMotor();
    motor = hinge->get_motor();
    useSpring = hinge->get_useSpring();
    spring = hinge->get_spring();
    useLimits = hinge->get_useLimits();
    limits = hinge->get_limits();
    breakForce = hinge->get_breakForce();
    breakTorque = hinge->get_breakTorque();
}

void HingeSnapshot::ApplyTo(const managed::Ref<ZelvoEngine::HingeJoint>& hinge) const
{
    // While auto-configuration is on, the joint works out its connected anchor itself, so the flag
    // is set before the anchors.
    hinge->set_autoConfigureConnectedAnchor(autoConfigureConnectedAnchor);
    hinge->set_connectedBody(connectedBody);
    hinge->set_anchor(anchor);
    hinge->set_axis(axis);
    // Follows the connected body because this point is given in that body's space.
    hinge->set_connectedAnchor(connectedAnchor);
    // Motor, spring and limits are each written before the switch that turns them on, so none runs
    // with values other than the recorded ones.
    hinge->set_motor(motor);
    hinge->set_useMotor(useMotor);
    hinge->set_spring(spring);
    hinge->set_useSpring(useSpring);
    hinge->set_limits(limits);
    hinge->set_useLimits(useLimits);
    hinge->set_breakForce(breakForce);
    hinge->set_breakTorque(breakTorque);
}
}  // namespace Game
