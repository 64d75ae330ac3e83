// Delivery of what the kit reported during a step: trigger, collision and
// joint-break messages, sent after the step with immediate destruction
// disabled, so the records' raw pointers stay valid while handlers run.

#include "Platform/Physics3D/Reports.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace physicsmanagerreports_detail
{
// Turns three lists of records into messages for game objects: triggers first, then collisions,
// then joint breaks. ProcessReports holds the destruction guard over all three passes. Each pass
// swaps its member list into a local vector before sending, so anything appended meanwhile stays
// in the member list for a later call. Joint records carry an instance ID instead of a pointer,
// and that pass lifts the guard briefly to destroy the broken joint.
void SendToGameObject(GameObject* gameObject, const ComponentMessage& message, MessageData data)
{
    if (gameObject != nullptr)
        gameObject->SendMessageAny(message, data);
}

void SendColliderMessage(GameObject* gameObject, const ComponentMessage& message, Collider* collider)
{
    SendToGameObject(gameObject, message, MessageData::FromObject(collider, kColliderClassID));
}

// The body a collider's shape hangs on, else the collider itself.
Component& BodyOrCollider(Collider& collider)
{
    Rigidbody* body = collider.GetRigidbody();
    // Both branches are cast to Component because references to the two classes have no common
    // type for the conditional.
    return body != nullptr ? static_cast<Component&>(*body) : static_cast<Component&>(collider);
}

// Null when the ID resolves to nothing or to an object that is not a joint; the class check is
// what makes the cast valid.
Zelvo::Joint* ResolveJoint(int instanceID)
{
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFrom(kJointClassID))
        return nullptr;
    return static_cast<Zelvo::Joint*>(object);
}

// Restores the flag on every way out.
class ImmediateDestructionDisabled
{
public:
    // Remembers the earlier value instead of assuming false, so a guard opened while the flag is
    // already set leaves it set.
    ImmediateDestructionDisabled() : m_Previous(GetDisableImmediateDestruction())
    {
        SetDisableImmediateDestruction(true);
    }
    ~ImmediateDestructionDisabled() { SetDisableImmediateDestruction(m_Previous); }
    // A copy would restore the flag a second time, at the end of its own lifetime.
    ImmediateDestructionDisabled(const ImmediateDestructionDisabled&) = delete;
    ImmediateDestructionDisabled& operator=(const ImmediateDestructionDisabled&) = delete;

private:
    bool m_Previous;
};
}

using namespace physicsmanagerreports_detail;

void PhysicsManager::ProcessReports()
{
    // Must stay a named object: an unnamed temporary would restore the flag before the first pass
    // runs.
    ImmediateDestructionDisabled disabled;
    SendTriggerMessages();
    SendCollisionMessages();
    SendJointBreakMessages();
}

void PhysicsManager::SendTriggerMessages()
{
    std::vector<TriggerRecord> records;
    records.swap(m_TriggerRecords);
    for (const TriggerRecord& record : records)
    {
        if (record.trigger == nullptr || record.other == nullptr)
            continue;
        // Any status other than enter or leave is sent as stay.
        const ComponentMessage& message = record.status == physics3d::kTriggerOnEnter   ? kOnTriggerEnter
                                          : record.status == physics3d::kTriggerOnLeave ? kOnTriggerExit
                                                                                        : kOnTriggerStay;
        Collider& trigger = *record.trigger;
        Collider& other = *record.other;
        // All four receivers are worked out before the first send, so a handler that changes a
        // collider's body does not redirect the rest of this record.
        GameObject* triggerObject = trigger.GetGameObjectPtr();
        GameObject* otherObject = other.GetGameObjectPtr();
        GameObject* triggerBodyObject = BodyOrCollider(trigger).GetGameObjectPtr();
        GameObject* otherBodyObject = BodyOrCollider(other).GetGameObjectPtr();

        SendColliderMessage(triggerObject, message, &other);
        SendColliderMessage(otherBodyObject, message, &trigger);
        // Example: a bodiless trigger on A meets a plain collider on B whose body is on R. A and R
        // are told, B is not because its collider is no trigger, and the last send is skipped
        // because A is its own body object.
        if (otherBodyObject != otherObject && other.GetIsTrigger())
            SendColliderMessage(otherObject, message, &trigger);
        if (triggerBodyObject != triggerObject)
            SendColliderMessage(triggerBodyObject, message, &other);
    }
}

void PhysicsManager::SendCollisionMessages()
{
    struct EventMessage
    {
        uint32_t event;
        const ComponentMessage* message;
    };
    // Table order is send order: a record with both the start and end bits sends enter to both
    // sides before exit goes to either.
    const EventMessage kEvents[] = {{physics3d::kNotifyOnStartTouch, &kOnCollisionEnter},
                                    {physics3d::kNotifyOnEndTouch, &kOnCollisionExit},
                                    {physics3d::kNotifyOnTouch, &kOnCollisionStay}};

    std::vector<CollisionRecord> records;
    records.swap(m_CollisionRecords);
    for (CollisionRecord& record : records)
        for (const EventMessage& event : kEvents)
        {
            if ((record.events & event.event) == 0)
                continue;
            for (uint8_t side = 0; side < 2; ++side)
            {
                // Both sides receive a pointer to the same record, so the side has to be set
                // before each send. The record lives in the local vector, and the pointer is good
                // only until this method returns.
                record.side = side;
                Component* target = record.body[side] != nullptr ? static_cast<Component*>(record.body[side])
                                                                 : static_cast<Component*>(record.collider[side]);
                if (target != nullptr)
                    SendToGameObject(target->GetGameObjectPtr(), *event.message,
                                     MessageData::FromPointer(&record, kCollisionMessageParameter));
            }
        }
}

void PhysicsManager::SendJointBreakMessages()
{
    std::vector<JointBreakRecord> records;
    records.swap(m_JointBreakRecords);
    for (const JointBreakRecord& record : records)
    {
        Zelvo::Joint* joint = ResolveJoint(record.jointInstanceID);
        GameObject* gameObject = joint != nullptr ? joint->GetGameObjectPtr() : nullptr;
        if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
            SendToGameObject(gameObject, kOnJointBreak, MessageData::FromFloat(record.breakForce));

        // A handler may have destroyed the joint or moved it.
        joint = ResolveJoint(record.jointInstanceID);
        // The message above needs an active game object, but the joint is destroyed on an inactive
        // one too.
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            // ProcessReports has the flag set at this point. It is cleared for this one call and
            // put back, so the next record's handler runs under the guard again.
            bool disabled = GetDisableImmediateDestruction();
            SetDisableImmediateDestruction(false);
            DestroyObjectHighLevel(joint, false);
            SetDisableImmediateDestruction(disabled);
        }
    }
}
