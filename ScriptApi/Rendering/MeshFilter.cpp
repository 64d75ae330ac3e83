/*
 * Gives scripts read and write access to a filter's mesh, in a shared and a per-filter form. Both
 * pairs have the same shape, so the only difference is which engine call they reach; swapping the
 * two would compile and change whose mesh a script edits.
 */
#include "ScriptApi/Rendering/MeshFilter.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
using WrapperRef = managed::Ref<managed::Object>;

const InternalCall<WrapperRef(managed::Object*)> s_GetSharedMesh("ZelvoEngine.MeshFilter::get_sharedMesh()");
const InternalCall<void(managed::Object*, managed::Object*)> s_SetSharedMesh(
    "ZelvoEngine.MeshFilter::set_sharedMesh(ZelvoEngine.Mesh)");
const InternalCall<WrapperRef(managed::Object*)> s_GetMesh("ZelvoEngine.MeshFilter::get_mesh()");
const InternalCall<void(managed::Object*, managed::Object*)> s_SetMesh("ZelvoEngine.MeshFilter::set_mesh(ZelvoEngine.Mesh)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::MeshFilter, ZelvoEngine::kEngineImage, "ZelvoEngine", "MeshFilter")
{
    builder.Sealed();
    MANAGED_METHOD(get_sharedMesh);
    MANAGED_METHOD(set_sharedMesh);
    MANAGED_METHOD(get_mesh);
    MANAGED_METHOD(set_mesh);
}

namespace ZelvoEngine
{
// The engine call returns a plain object reference, which Cast narrows to Mesh for the caller.
managed::Ref<Mesh> MeshFilter::get_sharedMesh() { return managed::Cast<Mesh>(s_GetSharedMesh(this)); }
void MeshFilter::set_sharedMesh(managed::Ref<Mesh> value) { s_SetSharedMesh(this, value.Get()); }
managed::Ref<Mesh> MeshFilter::get_mesh() { return managed::Cast<Mesh>(s_GetMesh(this)); }
void MeshFilter::set_mesh(managed::Ref<Mesh> value) { s_SetMesh(this, value.Get()); }
}  // namespace ZelvoEngine
