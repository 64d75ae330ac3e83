#pragma once
// ZelvoEngine.TerrainData: the wrapper of a terrain asset, shown by terrains and their colliders.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class GameObject;

class TerrainData : public Object
{
    MANAGED_CLASS(TerrainData, Object)
public:
    // Whether the asset lists the game object among its users.
    bool HasUser(managed::Ref<GameObject> user);
};
}  // namespace ZelvoEngine
