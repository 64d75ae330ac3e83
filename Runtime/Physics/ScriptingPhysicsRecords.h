#pragma once
// The physics records as script code holds them, for the engine to fill in
// place: the same layouts as the script-level RaycastHit, ContactPoint and
// Collision, with engine objects as references to their wrappers.

#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Ref.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;
    float distance = 0.0f;
    Vector2f uv;
    managed::Ref<managed::Object> collider;
};
static_assert(sizeof(ScriptingRaycastHit) == 48, "script hits are 48 bytes");

struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    managed::Ref<managed::Object> thisCollider;
    managed::Ref<managed::Object> otherCollider;
};
static_assert(sizeof(ScriptingContactPoint) == 40, "script contact points are 40 bytes");

// The fields of a script-level Collision, found by name: relative velocity
// (Vector3), then references to the other body, its collider and the array of
// contact points.
inline constexpr const char* kCollisionRelativeVelocityField = "m_RelativeVelocity";
inline constexpr const char* kCollisionRigidbodyField = "m_Rigidbody";
inline constexpr const char* kCollisionColliderField = "m_Collider";
inline constexpr const char* kCollisionContactsField = "m_Contacts";
