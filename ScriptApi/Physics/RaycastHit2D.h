#pragma once
// RaycastHit2D: one hit of a 2D query, written by the engine in this layout.
// A miss is the all-zero record (null collider).
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Collider2D.h"

namespace ZelvoEngine
{
class Rigidbody2D;
class Transform;

struct RaycastHit2D
{
    MANAGED_VALUE_TYPE(RaycastHit2D)
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance = 0;
    float m_Fraction = 0;
    managed::Ref<Collider2D> m_Collider;

    Vector2 get_centroid() const { return m_Centroid; }
    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    float get_fraction() const { return m_Fraction; }
    managed::Ref<Collider2D> get_collider() const { return m_Collider; }
    // The collider's attached body while the collider is alive, else null.
    managed::Ref<Rigidbody2D> get_rigidbody() const;
    // The body's transform while the body is alive, else the collider's while
    // the collider is alive, else null.
    managed::Ref<Transform> get_transform() const;
};
}  // namespace ZelvoEngine
