/*
 * Turns a two-sided contact record into the view of the body that record.side selects.
 */
#include "Runtime/Physics/CollisionRecord.h"

ReceivedCollision GetReceivedCollision(const CollisionRecord& record)
{
    ReceivedCollision received;
    const bool toBodyOne = record.side == 1;
    const int other = toBodyOne ? 0 : 1;
    received.rigidbody = record.body[other];
    received.collider = record.collider[other];
    // Stored as body 0 minus body 1, which already suits body 1; for body 0, (3, 0, 0) becomes
    // (-3, 0, 0).
    received.relativeVelocity = toBodyOne ? record.relativeVelocity : -record.relativeVelocity;
    received.contacts.reserve(record.contacts.size());
    for (const ContactPointRecord& contact : record.contacts)
    {
        ReceivedContactPoint point;
        point.point = contact.point;
        // Flipped for body 1, since stored normals point towards body 0.
        point.normal = toBodyOne ? -contact.normal : contact.normal;
        point.thisCollider = contact.collider[toBodyOne ? 1 : 0];
        point.otherCollider = contact.collider[toBodyOne ? 0 : 1];
        received.contacts.push_back(point);
    }
    return received;
}
