#pragma once
// The links by which the physics manager keeps its rigid bodies: a body's
// place in one of the 64 depth lists (bodies ordered by hierarchy depth, so
// parents are written back before their children), and the node of a body
// that interpolates or extrapolates between fixed steps.

#include <cstdint>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Physics/PhysicsList.h"

class Rigidbody;

struct RigidbodyDepthLink : PhysicsListLink
{
    explicit RigidbodyDepthLink(Rigidbody* linkOwner) : owner(linkOwner) {}
    Rigidbody* owner;
};

struct InterpolatedBody : PhysicsListLink
{
    explicit InterpolatedBody(Rigidbody* nodeOwner) : body(nodeOwner) {}
    Vector3f previousPosition = Vector3f(0, 0, 0);
    Quaternionf previousRotation = Quaternionf::identity();
    Rigidbody* body;
    // 1: not interpolated until the next fixed step (the body was just placed).
    int32_t skip = 1;
};
