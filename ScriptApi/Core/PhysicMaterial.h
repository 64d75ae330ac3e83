#pragma once
// ZelvoEngine.PhysicMaterial: the wrapper of a collider's friction and bounce
// settings. No members here; colliders pass it through.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class PhysicMaterial : public Object
{
    MANAGED_CLASS(PhysicMaterial, Object)
};
}  // namespace ZelvoEngine
