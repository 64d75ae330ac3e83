#pragma once
// ZelvoEngine.Collision: what a collision message tells its receiver about the
// other object. The engine makes and fills it; script code only reads it, and
// can walk its contact points.
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/ContactPoint.h"

namespace ZelvoEngine
{
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision : public managed::Object, public managed::IEnumerable
{
    MANAGED_CLASS(Collision, managed::Object)
public:
    Vector3 m_RelativeVelocity;
    managed::Ref<Rigidbody> m_Rigidbody;
    managed::Ref<Collider> m_Collider;
    managed::Ref<managed::Array<ContactPoint>> m_Contacts;

    // The other object's velocity relative to the receiver's.
    Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
    // The other object's body; null when it has none.
    managed::Ref<Rigidbody> get_rigidbody() const { return m_Rigidbody; }
    managed::Ref<Collider> get_collider() const { return m_Collider; }
    // The stored array itself, not a copy.
    managed::Ref<managed::Array<ContactPoint>> get_contacts() const { return m_Contacts; }
    // Of the other object's body while it lives, else of its collider.
    managed::Ref<Transform> get_transform() const;
    managed::Ref<GameObject> get_gameObject() const;
    // Boxed contact points, in order.
    managed::IEnumerator GetEnumerator() override;
};
}  // namespace ZelvoEngine
