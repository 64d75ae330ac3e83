/*
 * Checks, registers and completes the 2D hit record that the engine writes in place. The static
 * checks pin its layout to the engine's view, and the registration gives scripts getters over
 * private fields. Body and transform are not part of the record; they are derived from the
 * collider on request, so they reflect its state at the time of the call.
 */
#include "ScriptApi/Physics/RaycastHit2D.h"

#include <cstddef>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics2D/ScriptingRaycastHit2D.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Rigidbody2D.h"

// The engine writes hits through its own view of this value.
static_assert(std::is_standard_layout_v<ZelvoEngine::RaycastHit2D> &&
              sizeof(ZelvoEngine::RaycastHit2D) == sizeof(ScriptingRaycastHit2D));
// Compares all six fields because several share a type: swapping m_Point and m_Normal would keep
// the size the same yet hand scripts a normal as a position.
static_assert(offsetof(ZelvoEngine::RaycastHit2D, m_Centroid) == offsetof(ScriptingRaycastHit2D, centroid) &&
              offsetof(ZelvoEngine::RaycastHit2D, m_Point) == offsetof(ScriptingRaycastHit2D, point) &&
              offsetof(ZelvoEngine::RaycastHit2D, m_Normal) == offsetof(ScriptingRaycastHit2D, normal) &&
              offsetof(ZelvoEngine::RaycastHit2D, m_Distance) == offsetof(ScriptingRaycastHit2D, distance) &&
              offsetof(ZelvoEngine::RaycastHit2D, m_Fraction) == offsetof(ScriptingRaycastHit2D, fraction) &&
              offsetof(ZelvoEngine::RaycastHit2D, m_Collider) == offsetof(ScriptingRaycastHit2D, collider));

MANAGED_REGISTER(ZelvoEngine::RaycastHit2D, kEngineAssemblyName, "ZelvoEngine", "RaycastHit2D")
{
    MANAGED_FIELD(m_Centroid).Private();
    MANAGED_FIELD(m_Point).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_Distance).Private();
    MANAGED_FIELD(m_Fraction).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_METHOD(get_centroid);
    MANAGED_METHOD(get_point);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_distance);
    MANAGED_METHOD(get_fraction);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_transform);
}

namespace ZelvoEngine
{
managed::Ref<Rigidbody2D> RaycastHit2D::get_rigidbody() const
{
    // A miss leaves the collider null, so asking a missed hit for its body gives null instead of a
    // bad access.
    if (!m_Collider)
        return nullptr;
    return m_Collider->get_attachedRigidbody();
}

managed::Ref<Transform> RaycastHit2D::get_transform() const
{
    // Prefers the body's transform, falls back to the collider's when no body is attached, and
    // ends with null for a miss.
    if (managed::Ref<Rigidbody2D> body = get_rigidbody())
        return body->get_transform();
    if (m_Collider)
        return m_Collider->get_transform();
    return nullptr;
}
}  // namespace ZelvoEngine
