/*
 * Registers the 3D hit record and resolves the objects behind it. The fields are private to
 * scripts, which read them through getters; body and transform aren't stored but looked up from
 * the collider when asked.
 */
#include "ScriptApi/Physics/RaycastHit.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(ZelvoEngine::RaycastHit, kEngineAssemblyName, "ZelvoEngine", "RaycastHit")
{
    MANAGED_FIELD(m_Point).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_FaceID).Private();
    MANAGED_FIELD(m_Distance).Private();
    MANAGED_FIELD(m_UV).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_METHOD(get_point);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_distance);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_transform);
}

namespace ZelvoEngine
{
managed::Ref<Rigidbody> RaycastHit::get_rigidbody() const
{
    return m_Collider ? m_Collider->get_attachedRigidbody() : managed::Ref<Rigidbody>();
}

managed::Ref<Transform> RaycastHit::get_transform() const
{
    // The body comes first: for a collider on a child object of a body, this gives the body's
    // transform, not the child's.
    if (managed::Ref<Rigidbody> body = get_rigidbody())
        return body->get_transform();
    if (m_Collider)
        return m_Collider->get_transform();
    return {};
}
}  // namespace ZelvoEngine
