#pragma once
// ZelvoEngine.TerrainData: the wrapper of a terrain's data, for the terrain
// collider. The terrain's script API adds its members.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class TerrainData : public Object
{
    MANAGED_CLASS(TerrainData, Object)
};
}  // namespace ZelvoEngine
