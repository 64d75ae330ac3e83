#pragma once
// ZelvoEngine.TerrainCollider: the collider of a terrain. Its one member, the
// terrain data setter, is an internal call that the terrain registers.
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Physics/TerrainData.h"

namespace ZelvoEngine
{
class TerrainCollider : public Collider
{
    MANAGED_CLASS(TerrainCollider, Collider)
public:
    void set_terrainData(managed::Ref<TerrainData> value);
};
}  // namespace ZelvoEngine
