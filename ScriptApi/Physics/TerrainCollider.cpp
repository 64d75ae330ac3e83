/*
 * Forwards the terrain data setter to its internal call, passing this collider and the raw object
 * pointer taken from the reference. Nothing is checked first, so a null value is left to the
 * engine side.
 */
#include "ScriptApi/Physics/TerrainCollider.h"

#include "Runtime/Mono/InternalCalls.h"

namespace terraincollider_calls
{
const InternalCall<void(managed::Object*, managed::Object*)> s_SetTerrainData(
    "ZelvoEngine.TerrainCollider::set_terrainData(ZelvoEngine.TerrainData)");
}  // namespace terraincollider_calls

MANAGED_REGISTER(ZelvoEngine::TerrainCollider, ZelvoEngine::kEngineImage, "ZelvoEngine", "TerrainCollider")
{
    MANAGED_METHOD(set_terrainData);
}

namespace ZelvoEngine
{
void TerrainCollider::set_terrainData(managed::Ref<TerrainData> value) { terraincollider_calls::s_SetTerrainData(this, value.Get()); }
}  // namespace ZelvoEngine
