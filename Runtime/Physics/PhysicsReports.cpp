/*
 * Turns the kit's callbacks into plain records appended to lists that the report objects refer to
 * but do not own. Triggers, contacts and broken joints each have their own list, which must
 * outlive its report object. Kit objects are translated to engine ones through their userData, and
 * a side that was deleted becomes null instead of being followed.
 */
#include "Runtime/Physics/PhysicsReports.h"

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace physicsreports_detail
{
// The first shape stands for the whole actor, so with several shapes this may not be the one that
// was touched; the contact points carry the exact colliders.
Collider* FirstCollider(const physics3d::Actor* actor)
{
    if (actor == nullptr || actor->getNbShapes() == 0)
        return nullptr;
    return static_cast<Collider*>(actor->getShapes()[0]->userData);
}

// The velocity the body had before the step's contacts were solved: the one
// it hit with, not the one the solver left it.
Vector3f VelocityBeforeStep(const physics3d::ContactPair& pair, int side)
{
    const physics3d::Actor* actor = pair.isDeletedActor[side] ? nullptr : pair.actors[side];
    if (actor == nullptr || !actor->isDynamic())
        return Vector3f(0, 0, 0);
    return FromKit(pair.velocitiesBeforeStep[side]);
}
}

using namespace physicsreports_detail;

void TriggerMessage::onTrigger(physics3d::Shape& triggerShape, physics3d::Shape& otherShape, uint32_t status)
{
    TriggerRecord record;
    record.status = status;
    record.trigger = static_cast<Collider*>(triggerShape.userData);
    record.other = static_cast<Collider*>(otherShape.userData);
    m_Records.push_back(record);
}

void ContactMessage::onContactNotify(physics3d::ContactPair& pair, uint32_t events)
{
    m_Records.emplace_back();
    // The reference stays valid because nothing more is added to m_Records before this function
    // ends.
    CollisionRecord& record = m_Records.back();
    for (int i = 0; i < 2; ++i)
    {
        // For a deleted actor the pointer is not used, and both the body and the collider of that
        // side stay null.
        const physics3d::Actor* actor = pair.isDeletedActor[i] ? nullptr : pair.actors[i];
        record.body[i] = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        record.collider[i] = FirstCollider(actor);
    }
    record.events = events;
    record.normalForce = FromKit(pair.sumNormalForce);
    record.frictionForce = FromKit(pair.sumFrictionForce);
    // Side 0 minus side 1: a body falling at (0,-5,0) onto a static one gives (0,-5,0), as an
    // actor that is not dynamic counts as resting.
    record.relativeVelocity = VelocityBeforeStep(pair, 0) - VelocityBeforeStep(pair, 1);

    for (const physics3d::ContactShapePair& shapes : pair.shapePairs)
    {
        Collider* colliders[2];
        for (int i = 0; i < 2; ++i)
            colliders[i] = shapes.deleted[i] || shapes.shapes[i] == nullptr
                               ? nullptr
                               : static_cast<Collider*>(shapes.shapes[i]->userData);
        // The normal belongs to the patch and is copied to each of its points, so two patches of
        // four points add eight contacts to the record.
        for (const physics3d::ContactPatch& patch : shapes.patches)
            for (const physics3d::ContactPoint& point : patch.points)
            {
                ContactPointRecord contact;
                contact.collider[0] = colliders[0];
                contact.collider[1] = colliders[1];
                contact.point = FromKit(point.position);
                contact.normal = FromKit(patch.normal);
                record.contacts.push_back(contact);
            }
    }
}

bool BrokenJointMessage::onJointBreak(float breakingForce, physics3d::Joint& brokenJoint)
{
    JointBreakRecord record;
    record.breakForce = breakingForce;
    // A kit joint without an engine joint still gets a record with its force, but the joint ID
    // keeps its default.
    if (Zelvo::Joint* joint = static_cast<Zelvo::Joint*>(brokenJoint.userData))
    {
        // The engine joint must drop its pointer here, because the kit releases the broken joint
        // and the pointer would be left dangling.
        joint->ForgetKitJoint();
        record.jointInstanceID = joint->GetInstanceID();
    }
    m_Records.push_back(record);
    return true;
}
