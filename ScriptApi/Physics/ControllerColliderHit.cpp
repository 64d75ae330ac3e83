/*
 * Registers the controller hit object: seven private fields for the engine to fill and six getters
 * for scripts.
 */
#include "ScriptApi/Physics/ControllerColliderHit.h"

#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Physics/CharacterController.h"

MANAGED_REGISTER(ZelvoEngine::ControllerColliderHit, ZelvoEngine::kEngineImage, "ZelvoEngine", "ControllerColliderHit")
{
    // The engine finds these by name (ScriptControllerColliderHit.cpp).
    MANAGED_FIELD(m_Controller).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_FIELD(m_Point).Private();
    MANAGED_FIELD(m_Normal).Private();
    MANAGED_FIELD(m_MoveDirection).Private();
    MANAGED_FIELD(m_MoveLength).Private();
    // This field has no getter, yet it has to stay registered under this name, since the engine
    // looks it up like the others.
    MANAGED_FIELD(m_Push).Private();
    MANAGED_METHOD(get_controller);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_point);
    MANAGED_METHOD(get_normal);
    MANAGED_METHOD(get_moveDirection);
    MANAGED_METHOD(get_moveLength);
}
