#include "Runtime/Physics/PhysicsReports.h"

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Joint.h"
#include "Platform/Physics3D/Shape.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace physicsreports_detail
{
Collider* FirstCollider(const physics3d::Actor* actor)
{
    if (actor == nullptr || actor->getNbShapes() == 0)
        return nullptr;
    return static_cast<Collider*>(actor->getShapes()[0]->userData);
}

Vector3f VelocityOf(const physics3d::Actor* actor)
{
    if (actor == nullptr || !actor->isDynamic())
        return Vector3f(0, 0, 0);
    return FromKit(actor->getLinearVelocity());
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
    CollisionRecord& record = m_Records.back();
    for (int i = 0; i < 2; ++i)
    {
        const physics3d::Actor* actor = pair.isDeletedActor[i] ? nullptr : pair.actors[i];
        record.body[i] = actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
        record.collider[i] = FirstCollider(actor);
    }
    record.events = events;
    record.normalForce = FromKit(pair.sumNormalForce);
    record.frictionForce = FromKit(pair.sumFrictionForce);
    record.relativeVelocity = VelocityOf(pair.isDeletedActor[0] ? nullptr : pair.actors[0]) -
                              VelocityOf(pair.isDeletedActor[1] ? nullptr : pair.actors[1]);

    for (const physics3d::ContactShapePair& shapes : pair.shapePairs)
    {
        Collider* colliders[2];
        for (int i = 0; i < 2; ++i)
            colliders[i] = shapes.deleted[i] || shapes.shapes[i] == nullptr
                               ? nullptr
                               : static_cast<Collider*>(shapes.shapes[i]->userData);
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
    if (Zelvo::Joint* joint = static_cast<Zelvo::Joint*>(brokenJoint.userData))
    {
        joint->ForgetKitJoint();
        record.jointInstanceID = joint->GetInstanceID();
    }
    m_Records.push_back(record);
    return true;
}
