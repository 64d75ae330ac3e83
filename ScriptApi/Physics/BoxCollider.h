#pragma once
// ZelvoEngine.BoxCollider: a box around its centre, in the collider's local space.
// Every member is an internal call into the engine collider.
#include <cstdint>

#include "ScriptApi/Core/Collider.h"

namespace ZelvoEngine
{
class BoxCollider : public Collider
{
    MANAGED_CLASS(BoxCollider, Collider)
public:
    Vector3 get_center();
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);
};
}  // namespace ZelvoEngine
