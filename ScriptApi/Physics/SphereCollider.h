#pragma once
// ZelvoEngine.SphereCollider: a sphere around its centre.
// Every member is an internal call into the engine collider.
#include <cstdint>

#include "ScriptApi/Core/Collider.h"

namespace ZelvoEngine
{
class SphereCollider : public Collider
{
    MANAGED_CLASS(SphereCollider, Collider)
public:
    Vector3 get_center();
    void set_center(Vector3 value);
    float get_radius();
    void set_radius(float value);
};
}  // namespace ZelvoEngine
