#pragma once
// ZelvoEngine.ContactPoint: one contact of a collision as the receiving
// object sees it, filled in place by the engine (the layout is shared with it).
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Collider;

struct ContactPoint
{
    MANAGED_VALUE_TYPE(ContactPoint)
    Vector3 m_Point;
    Vector3 m_Normal;
    managed::Ref<Collider> m_ThisCollider;
    managed::Ref<Collider> m_OtherCollider;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    managed::Ref<Collider> get_thisCollider() const { return m_ThisCollider; }
    managed::Ref<Collider> get_otherCollider() const { return m_OtherCollider; }
};
}  // namespace ZelvoEngine
