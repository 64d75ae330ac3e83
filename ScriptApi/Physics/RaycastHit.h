#pragma once
// ZelvoEngine.RaycastHit: one hit of a ray or sphere cast, filled in place by
// the engine (the layout is shared with it).
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    MANAGED_VALUE_TYPE(RaycastHit)
    Vector3 m_Point;
    Vector3 m_Normal;
    uint32_t m_FaceID = 0;
    float m_Distance = 0.0f;
    Vector2 m_UV;
    managed::Ref<Collider> m_Collider;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    managed::Ref<Collider> get_collider() const { return m_Collider; }
    // The collider's body when the collider is live, else null.
    managed::Ref<Rigidbody> get_rigidbody() const;
    // The body's transform, else the collider's, else null (gone objects count as null).
    managed::Ref<Transform> get_transform() const;
};
}  // namespace ZelvoEngine
