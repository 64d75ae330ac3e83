#pragma once
// ZelvoEngine.ControllerColliderHit: one shape a character controller touched
// during a move, handed to "OnControllerColliderHit". The engine makes and
// fills it; script code only reads it.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class CharacterController;
class Collider;

class ControllerColliderHit : public managed::Object
{
    MANAGED_CLASS(ControllerColliderHit, managed::Object)
public:
    managed::Ref<CharacterController> m_Controller;
    managed::Ref<Collider> m_Collider;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength = 0.0f;
    int32_t m_Push = 0;

    managed::Ref<CharacterController> get_controller() const { return m_Controller; }
    managed::Ref<Collider> get_collider() const { return m_Collider; }
    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Vector3 get_moveDirection() const { return m_MoveDirection; }
    float get_moveLength() const { return m_MoveLength; }
};
}  // namespace ZelvoEngine
