/*
 * Asks the engine whether a game object uses the terrain asset. GameObject.h is included because
 * the header just forward-declares the class, and passing user.Get() as a managed::Object pointer
 * needs its full definition.
 */
#include "ScriptApi/Physics/TerrainData.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/GameObject.h"

namespace terraindata_calls
{
const InternalCall<bool(managed::Object*, managed::Object*)> s_HasUser(
    "ZelvoEngine.TerrainData::HasUser(ZelvoEngine.GameObject)");
}  // namespace terraindata_calls

MANAGED_REGISTER(ZelvoEngine::TerrainData, ZelvoEngine::kEngineImage, "ZelvoEngine", "TerrainData")
{
    MANAGED_METHOD(HasUser);
}

namespace ZelvoEngine
{
bool TerrainData::HasUser(managed::Ref<GameObject> user)
{
    return terraindata_calls::s_HasUser(this, user.Get());
}
}  // namespace ZelvoEngine
