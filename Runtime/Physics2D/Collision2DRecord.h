#pragma once
// The record the contact listener keeps for one pair of touching colliders,
// and what a collision message shows the receiver on either side of it.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2f.h"

class Collider2D;
class Rigidbody2D;

enum Collision2DState : int32_t
{
    kContact2DNone = 0,      // dropped at the next report, without a message
    kContact2DEnter = 1,     // began in this step, not yet reported
    kContact2DExit = 2,      // ended after its enter was reported
    kContact2DStay = 3,      // touching, enter reported
    kContact2DSuspended = 4, // a collider of the pair is rebuilding and keeps its contacts
};

struct Collision2DRecord
{
    Rigidbody2D* rigidbodyA = nullptr; // the body collider A is attached to, or null
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr; // the collider with the smaller instance ID
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0; // contact points of the last pre-solve, 0 to 2
    int32_t touchCount = 0; // touching Box2D contacts of the pair
    Vector2f normal;        // from A towards B
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    Vector2f relativeVelocity; // B's point velocity minus A's, at the first point
    int32_t state = kContact2DNone;
    bool deliveringToA = false; // set while the sends to A's side run
    bool isTrigger = false;     // either fixture was a sensor when the pair began
    bool reported = false;      // the pair's enter has been delivered
};

// A contact point as the receiver sees it.
struct ReceivedContactPoint2D
{
    Vector2f point;
    Vector2f normal; // from the other collider towards the receiver's
    Collider2D* otherCollider = nullptr;
    Collider2D* collider = nullptr;
};

// A collision as the side the record is being delivered to sees it: what the
// script-level collision carries.
struct ReceivedCollision2D
{
    Rigidbody2D* rigidbody = nullptr; // the other side's
    Collider2D* collider = nullptr;   // the other side's
    std::vector<ReceivedContactPoint2D> contacts;
    Vector2f relativeVelocity; // the receiver's point velocity minus the other's
};

ReceivedCollision2D GetReceivedCollision2D(const Collision2DRecord& record);
