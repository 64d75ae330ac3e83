/*
 * Registers the 2D contact point with private fields and a getter for each.
 */
#include "ScriptApi/Physics/ContactPoint2D.h"

#include "Runtime/Mono/MonoManager.h"

// CreateScriptingCollision2D assigns the members by name, so no layout has to match here.
MANAGED_REGISTER(ZelvoEngine::ContactPoint2D, kEngineAssemblyName, "ZelvoEngine", "ContactPoint2D")
{
    MANAGED_FIELD(m_Point).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_OtherCollider).Private();
    MANAGED_FIELD(m_ThisCollider).Private();
    MANAGED_METHOD(get_point);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_otherCollider);
    MANAGED_METHOD(get_thisCollider);
}
