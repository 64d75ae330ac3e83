#pragma once
// ZelvoEngine.CharacterController: an upright capsule moved by displacements.
// Move collides and slides and returns the collision flags (4: something
// below); SimpleMove walks at a speed with gravity and answers whether the
// controller stands on something. Every member is an internal call.
#include <cstdint>

#include "ScriptApi/Core/Collider.h"

namespace ZelvoEngine
{
class CharacterController : public Collider
{
    MANAGED_CLASS(CharacterController, Collider)
public:
    int32_t Move(Vector3 motion);
    bool SimpleMove(Vector3 speed);
    bool get_isGrounded();
    float get_radius();
    void set_radius(float value);
    float get_height();
    void set_height(float value);
    float get_slopeLimit();
    void set_slopeLimit(float value);
    float get_stepOffset();
    void set_stepOffset(float value);
    Vector3 get_center();
    void set_center(Vector3 value);
};
}  // namespace ZelvoEngine
