#pragma once
// The records of what the physics kit reported during a step. The report
// objects copy the kit's callbacks into them inside the step; the physics
// manager sends them as messages after it and then empties the lists, so the
// raw pointers they hold never outlive the step's delivery.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

class Collider;
class Rigidbody;

struct TriggerRecord
{
    uint32_t status = 0; // the kit's trigger flag: 1 enter, 2 leave, 4 stay
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

struct ContactPointRecord
{
    Collider* collider[2] = {nullptr, nullptr}; // null for a shape the kit flags as deleted
    Vector3f point;
    Vector3f normal; // of the patch the point belongs to, from body 1 towards body 0
};

// One contact report of a body pair. The side byte says which body a delivery
// is for; the sender sets it before each message.
struct CollisionRecord
{
    uint32_t events = 0; // the kit's contact pair events: 2 start, 4 end, 8 touch
    uint8_t side = 0;
    Rigidbody* body[2] = {nullptr, nullptr};       // null for a static actor
    Collider* collider[2] = {nullptr, nullptr};    // the first shape of each actor
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity; // body 0's velocity minus body 1's
    std::vector<ContactPointRecord> contacts;
};

struct JointBreakRecord
{
    float breakForce = 0.0f;
    int jointInstanceID = 0; // 0 when the kit joint had no engine joint
};

// A collision as the body on the record's side sees it: the other body and
// collider, the other's velocity relative to the receiver, and contacts whose
// normals point towards the receiver. What a script-level collision carries.
struct ReceivedContactPoint
{
    Vector3f point;
    Vector3f normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct ReceivedCollision
{
    Vector3f relativeVelocity;
    Rigidbody* rigidbody = nullptr;
    Collider* collider = nullptr;
    std::vector<ReceivedContactPoint> contacts;
};

ReceivedCollision GetReceivedCollision(const CollisionRecord& record);
