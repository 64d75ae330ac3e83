/*
 * Registers the contact point value type and checks at compile time that its memory layout fits
 * the engine's record.
 */
#include "ScriptApi/Physics/ContactPoint.h"

#include <cstddef>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"
#include "ScriptApi/Core/Collider.h"

// The size and both collider offsets are compared. The point and the normal are not, so their
// order has to be kept in step with the engine's by hand.
static_assert(sizeof(ZelvoEngine::ContactPoint) == sizeof(ScriptingContactPoint) &&
              offsetof(ZelvoEngine::ContactPoint, m_ThisCollider) == offsetof(ScriptingContactPoint, thisCollider) &&
              offsetof(ZelvoEngine::ContactPoint, m_OtherCollider) == offsetof(ScriptingContactPoint, otherCollider),
              "the engine fills script contact points in place");

MANAGED_REGISTER(ZelvoEngine::ContactPoint, kEngineAssemblyName, "ZelvoEngine", "ContactPoint")
{
    MANAGED_FIELD(m_Point).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_ThisCollider).Private();
    MANAGED_FIELD(m_OtherCollider).Private();
    MANAGED_METHOD(get_point);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_thisCollider);
    MANAGED_METHOD(get_otherCollider);
}
