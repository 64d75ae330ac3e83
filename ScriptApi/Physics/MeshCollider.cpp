/*
 * Gives scripts access to the mesh a collider uses, by forwarding a getter and a setter to engine
 * calls. Neither keeps a copy on the script side, so a read reflects what the engine returns at
 * that moment.
 */
#include "ScriptApi/Physics/MeshCollider.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace meshcollider_calls
{
// Typed as a plain object here; get_sharedMesh casts the result to Mesh.
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_GetSharedMesh(
    "ZelvoEngine.MeshCollider::get_sharedMesh()");
const InternalCall<void(managed::Object*, managed::Object*)> s_SetSharedMesh(
    "ZelvoEngine.MeshCollider::set_sharedMesh(ZelvoEngine.Mesh)");
}  // namespace meshcollider_calls

MANAGED_REGISTER(ZelvoEngine::MeshCollider, ZelvoEngine::kEngineImage, "ZelvoEngine", "MeshCollider")
{
    MANAGED_METHOD(get_sharedMesh);
    MANAGED_METHOD(set_sharedMesh);
}

namespace ZelvoEngine
{
managed::Ref<Mesh> MeshCollider::get_sharedMesh() { return managed::Cast<Mesh>(meshcollider_calls::s_GetSharedMesh(this)); }
void MeshCollider::set_sharedMesh(managed::Ref<Mesh> value) { meshcollider_calls::s_SetSharedMesh(this, value.Get()); }
}  // namespace ZelvoEngine
