#pragma once
// ContactPoint2D: one contact point of a 2D collision, as the receiver sees it.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Collider2D.h"

namespace ZelvoEngine
{
struct ContactPoint2D
{
    MANAGED_VALUE_TYPE(ContactPoint2D)
    Vector2 m_Point;
    Vector2 m_Normal; // from the other collider towards the receiver's
    managed::Ref<Collider2D> m_OtherCollider;
    managed::Ref<Collider2D> m_ThisCollider;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    managed::Ref<Collider2D> get_otherCollider() const { return m_OtherCollider; }
    managed::Ref<Collider2D> get_thisCollider() const { return m_ThisCollider; }
};
}  // namespace ZelvoEngine
