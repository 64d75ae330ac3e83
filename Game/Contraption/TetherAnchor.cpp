/*
 * Counts the lifts tied to one part and keeps a single joint for them. Each Acquire needs one
 * matching Release, because the joint is destroyed only when the count comes to exactly 0. A new
 * joint has no turn spring until SetShare gives it one.
 */
#include "Game/Contraption/TetherAnchor.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Physics/JointValues.h"

MANAGED_REGISTER(Game::TetherAnchor, Game::kGameImage, "", "TetherAnchor")
{
    MANAGED_FIELD(userCount);
    MANAGED_FIELD(joint);
    MANAGED_METHOD(Acquire);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(SetShare);
}

namespace Game
{
using ZelvoEngine::ConfigurableJoint;
using ZelvoEngine::SoftJointLimit;

void TetherAnchor::Acquire()
{
    userCount += 1;
    // The count has already gone up here, so lifts that find an existing joint are counted too.
    if (joint)
        return;
    joint = get_gameObject()->AddComponent<ConfigurableJoint>();
    if (!joint)
        return;
    joint->set_configuredInWorldSpace(true);
    joint->set_anchor(ZelvoEngine::Vector3::get_zero());
    joint->set_angularZMotion(ZelvoEngine::ConfigurableJointMotion::Limited);
    SoftJointLimit turn = joint->get_angularZLimit();
    turn.limit = 0;
    // Full bounce: the physics takes bounciness in 0..1 and refuses the whole limit above that.
    turn.bounciness = 1;
    turn.spring = 0;
    joint->set_angularZLimit(turn);
    SoftJointLimit travel = joint->get_linearLimit();
    travel.limit = 0.1f;
    travel.spring = 30;
    travel.damper = 10;
    joint->set_linearLimit(travel);
    joint->set_breakForce(2);
    joint->set_breakTorque(5);
}

void TetherAnchor::Release()
{
    userCount -= 1;
    if (joint && userCount == 0)
    {
        ZelvoEngine::Object::Destroy(joint.Get());
        joint = nullptr;
    }
}

void TetherAnchor::SetShare(float share)
{
    if (!joint)
        return;
    SoftJointLimit turn = joint->get_angularZLimit();
    // Two lifts with a share of 0.25 give 2 x 20 x 0.25 = 10. Acquire and Release do not recompute
    // this, so a changed count reaches the spring only with the next SetShare.
    turn.spring = static_cast<float>(userCount) * kSpringPerUser * share;
    joint->set_angularZLimit(turn);
}
}  // namespace Game
