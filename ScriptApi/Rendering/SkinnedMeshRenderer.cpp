/*
 * Passes the bones, the mesh and the offscreen setting of a skinned renderer to the engine. These
 * are setters only: nothing is stored in the managed object, which goes along as the first
 * argument so the engine knows which renderer is meant.
 */
#include "ScriptApi/Rendering/SkinnedMeshRenderer.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SkinnedSetBones(
    "ZelvoEngine.SkinnedMeshRenderer::set_bones(ZelvoEngine.Transform[])");
const InternalCall<void(managed::Object*, managed::Object*)> s_SkinnedSetSharedMesh(
    "ZelvoEngine.SkinnedMeshRenderer::set_sharedMesh(ZelvoEngine.Mesh)");
const InternalCall<void(managed::Object*, bool)> s_SkinnedSetUpdateWhenOffscreen(
    "ZelvoEngine.SkinnedMeshRenderer::set_updateWhenOffscreen(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::SkinnedMeshRenderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "SkinnedMeshRenderer")
{
    builder.Sealed();
    MANAGED_METHOD(set_bones);
    MANAGED_METHOD(set_sharedMesh);
    MANAGED_METHOD(set_updateWhenOffscreen);
}

namespace ZelvoEngine
{
void SkinnedMeshRenderer::set_bones(managed::Ref<managed::Array<managed::Ref<Transform>>> value)
{
    // The array goes down whole as a raw pointer, with the order of its transforms untouched;
    // value keeps its reference until the call has returned.
    s_SkinnedSetBones(this, value.Get());
}
void SkinnedMeshRenderer::set_sharedMesh(managed::Ref<Mesh> value) { s_SkinnedSetSharedMesh(this, value.Get()); }
void SkinnedMeshRenderer::set_updateWhenOffscreen(bool value) { s_SkinnedSetUpdateWhenOffscreen(this, value); }
}  // namespace ZelvoEngine
