#pragma once
// Collision2D: what a 2D collision message shows its receiver: the other
// side's body and collider, the contact points and the relative velocity.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Physics/Collider2D.h"
#include "ScriptApi/Physics/ContactPoint2D.h"
#include "ScriptApi/Physics/Rigidbody2D.h"

namespace ZelvoEngine
{
class Collision2D final : public managed::Object
{
    MANAGED_CLASS(Collision2D, managed::Object)
public:
    managed::Ref<Rigidbody2D> m_Rigidbody;
    managed::Ref<Collider2D> m_Collider;
    managed::Ref<managed::Array<ContactPoint2D>> m_Contacts;
    Vector2 m_RelativeVelocity;

    managed::Ref<Rigidbody2D> get_rigidbody() const { return m_Rigidbody; }
    managed::Ref<Collider2D> get_collider() const { return m_Collider; }
    managed::Ref<managed::Array<ContactPoint2D>> get_contacts() const { return m_Contacts; }
    // The receiver's velocity at the first contact point minus the other's.
    Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
};

// The collision object of the 2D collision messages, built from the contact
// record the message carries; the bridge calls it for each receiver.
managed::Ref<managed::Object> CreateScriptingCollision2D(const void* record);
// Hands CreateScriptingCollision2D to the bridge's message delivery.
void InstallCollision2DMessageHook();
}  // namespace ZelvoEngine
