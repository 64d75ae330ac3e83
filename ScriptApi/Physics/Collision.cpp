/*
 * Registers the collision object and answers questions about the other side from its stored
 * fields. The transform and game object are not stored but looked up on request, through the body
 * first and the collider otherwise.
 */
#include "ScriptApi/Physics/Collision.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(ZelvoEngine::Collision, kEngineAssemblyName, "ZelvoEngine", "Collision")
{
    builder.Implements<managed::IEnumerable>();
    // The engine finds these by name (ScriptingPhysicsRecords.h).
    MANAGED_FIELD(m_RelativeVelocity).Private();
    MANAGED_FIELD(m_Rigidbody).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_FIELD(m_Contacts).Private();
    MANAGED_METHOD(get_relativeVelocity);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_contacts);
    MANAGED_METHOD(get_transform);
    MANAGED_METHOD(get_gameObject);
    MANAGED_METHOD(GetEnumerator);
}

namespace ZelvoEngine
{
managed::Ref<Transform> Collision::get_transform() const
{
    // Without a body the collider is used unchecked, so such a collision must hold one.
    return m_Rigidbody ? m_Rigidbody->get_transform() : m_Collider->get_transform();
}

managed::Ref<GameObject> Collision::get_gameObject() const
{
    return m_Rigidbody ? m_Rigidbody->get_gameObject() : m_Collider->get_gameObject();
}

managed::IEnumerator Collision::GetEnumerator()
{
    // The local lives in the coroutine frame, so the walk keeps to this array even if m_Contacts
    // is reassigned between two steps.
    managed::Ref<managed::Array<ContactPoint>> contacts = m_Contacts;
    for (int32_t i = 0; i < contacts->GetLength(); ++i)
        co_yield managed::Box((*contacts)[i]);
}
}  // namespace ZelvoEngine
