#pragma once
// ZelvoEngine.CapsuleCollider: a capsule around its centre; direction is its axis (0 x, 1 y, 2 z).
// Every member is an internal call into the engine collider.
#include <cstdint>

#include "ScriptApi/Core/Collider.h"

namespace ZelvoEngine
{
class CapsuleCollider : public Collider
{
    MANAGED_CLASS(CapsuleCollider, Collider)
public:
    Vector3 get_center();
    void set_center(Vector3 value);
    float get_radius();
    void set_radius(float value);
    float get_height();
    void set_height(float value);
    int32_t get_direction();
    void set_direction(int32_t value);
};
}  // namespace ZelvoEngine
