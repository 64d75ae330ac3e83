/*
 * Passes script calls on a mesh through to the engine. Calls are bound by their managed signature
 * in file-level InternalCall objects, and the registration block lists the methods under the names
 * scripts use. A setter hands the engine the raw array pointer behind its reference, while an
 * array getter receives an untyped array and lets Typed give it its element type. Bounds are the
 * exception: they come back through an engine-side struct and are copied byte for byte. The proxy
 * keeps no vertex data of its own here, so each read is a fresh engine call.
 */
#include "ScriptApi/Rendering/Mesh.h"

#include <cstring>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mono/InternalCalls.h"

namespace
{
using ArrayRef = managed::Ref<managed::ArrayBase>;

// Internal_Create is static, so its signature names the mesh as a parameter. For the instance
// methods below, the object is still the first C++ argument but does not appear between the
// parentheses.
const InternalCall<void(managed::Object*)> s_Create("ZelvoEngine.Mesh::Internal_Create(ZelvoEngine.Mesh)");
const InternalCall<void(managed::Object*, bool)> s_Clear("ZelvoEngine.Mesh::Clear(System.Boolean)");
const InternalCall<ArrayRef(managed::Object*)> s_GetVertices("ZelvoEngine.Mesh::get_vertices()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetVertices(
    "ZelvoEngine.Mesh::set_vertices(ZelvoEngine.Vector3[])");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetNormals(
    "ZelvoEngine.Mesh::set_normals(ZelvoEngine.Vector3[])");
const InternalCall<ArrayRef(managed::Object*)> s_GetUv("ZelvoEngine.Mesh::get_uv()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetUv("ZelvoEngine.Mesh::set_uv(ZelvoEngine.Vector2[])");
const InternalCall<ArrayRef(managed::Object*)> s_GetUv2("ZelvoEngine.Mesh::get_uv2()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetUv2("ZelvoEngine.Mesh::set_uv2(ZelvoEngine.Vector2[])");
const InternalCall<ArrayRef(managed::Object*)> s_GetTriangles("ZelvoEngine.Mesh::get_triangles()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetTriangles(
    "ZelvoEngine.Mesh::set_triangles(System.Int32[])");
const InternalCall<int32_t(managed::Object*)> s_GetVertexCount("ZelvoEngine.Mesh::get_vertexCount()");
// The signature promises a Bounds by reference while the C++ side passes an AABB pointer, so the
// two types must keep the same memory layout.
const InternalCall<void(managed::Object*, AABB*)> s_GetBounds(
    "ZelvoEngine.Mesh::INTERNAL_get_bounds(ZelvoEngine.Bounds&)");
const InternalCall<void(managed::Object*)> s_RecalculateBounds("ZelvoEngine.Mesh::RecalculateBounds()");
const InternalCall<void(managed::Object*)> s_RecalculateNormals("ZelvoEngine.Mesh::RecalculateNormals()");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetColors("ZelvoEngine.Mesh::set_colors(ZelvoEngine.Color[])");
const InternalCall<void(managed::Object*)> s_Optimize("ZelvoEngine.Mesh::Optimize()");
// Differs from s_SetTriangles by its managed signature, which adds the submesh index; the C++
// argument types must follow the string, Int32[] as an array pointer and Int32 as int32_t.
const InternalCall<void(managed::Object*, managed::ArrayBase*, int32_t)> s_SetTrianglesOf(
    "ZelvoEngine.Mesh::SetTriangles(System.Int32[],System.Int32)");
const InternalCall<void(managed::Object*, int32_t)> s_SetSubMeshCount("ZelvoEngine.Mesh::set_subMeshCount(System.Int32)");
const InternalCall<void(managed::Object*, managed::ArrayBase*, bool, bool)> s_CombineMeshes(
    "ZelvoEngine.Mesh::CombineMeshes(ZelvoEngine.CombineInstance[],System.Boolean,System.Boolean)");
// Declared with a bool result, unlike the other setters; set_boneWeights returns void and does not
// pass it on.
const InternalCall<bool(managed::Object*, managed::ArrayBase*)> s_SetBoneWeights(
    "ZelvoEngine.Mesh::set_boneWeights(ZelvoEngine.BoneWeight[])");
const InternalCall<void(managed::Object*, managed::ArrayBase*)> s_SetBindposes(
    "ZelvoEngine.Mesh::set_bindposes(ZelvoEngine.Matrix4x4[])");
const InternalCall<void(managed::Object*, bool)> s_UploadMeshData("ZelvoEngine.Mesh::UploadMeshData(System.Boolean)");

// Turns the engine's untyped array into a typed reference. The static_cast checks nothing at run
// time, so T must match the element type of the call that produced the array: Vector3 for
// vertices, Vector2 for both uv channels, int32_t for triangles.
template <class T>
managed::Ref<managed::Array<T>> Typed(ArrayRef array)
{
    // A null array becomes an empty reference, so callers of the getters can receive null.
    if (array.IsNull())
        return {};
    // Detach gives up the reference that array holds and Adopt takes over that same one, so
    // ownership moves to the result instead of being shared between the two.
    return managed::Ref<managed::Array<T>>::Adopt(static_cast<managed::Array<T>*>(array.Detach()));
}
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Mesh, ZelvoEngine::kEngineImage, "ZelvoEngine", "Mesh")
{
    builder.Sealed();
    MANAGED_METHOD(Internal_Create);
    // The name Clear alone is ambiguous, so the member-pointer type picks the overload; changing a
    // signature in the class means changing it here too.
    MANAGED_METHOD_OVERLOAD(Clear, void (Mesh::*)(bool));
    MANAGED_METHOD_OVERLOAD(Clear, void (Mesh::*)());
    MANAGED_METHOD(get_vertices);
    MANAGED_METHOD(set_vertices);
    MANAGED_METHOD(set_normals);
    MANAGED_METHOD(get_uv);
    MANAGED_METHOD(set_uv);
    MANAGED_METHOD(get_uv2);
    MANAGED_METHOD(set_uv2);
    MANAGED_METHOD(set_colors);
    MANAGED_METHOD(get_bounds);
    MANAGED_METHOD(INTERNAL_get_bounds);
    MANAGED_METHOD(RecalculateBounds);
    MANAGED_METHOD(RecalculateNormals);
    MANAGED_METHOD(Optimize);
    MANAGED_METHOD(get_triangles);
    MANAGED_METHOD(set_triangles);
    MANAGED_METHOD(SetTriangles);
    MANAGED_METHOD(get_vertexCount);
    MANAGED_METHOD(set_subMeshCount);
    MANAGED_METHOD_OVERLOAD(CombineMeshes, void (Mesh::*)(managed::Ref<managed::Array<CombineInstance>>, bool, bool));
    MANAGED_METHOD_OVERLOAD(CombineMeshes, void (Mesh::*)(managed::Ref<managed::Array<CombineInstance>>));
    MANAGED_METHOD(set_boneWeights);
    MANAGED_METHOD(set_bindposes);
    MANAGED_METHOD(UploadMeshData);
}

namespace ZelvoEngine
{
// Goes through the same static method that scripts see as Internal_Create, passing the object
// under construction, so that the proxy has its engine mesh before other methods are called on it.
void Mesh::Construct() { Internal_Create(this); }
void Mesh::Internal_Create(managed::Object* self) { s_Create(self); }
void Mesh::Clear(bool keepVertexLayout) { s_Clear(this, keepVertexLayout); }
// The short form keeps the vertex layout.
void Mesh::Clear() { Clear(true); }
managed::Ref<managed::Array<Vector3>> Mesh::get_vertices() { return Typed<Vector3>(s_GetVertices(this)); }
// The by-value parameter holds its reference until the function returns, so the raw pointer stays
// valid during the engine call. The other array setters rely on the same.
void Mesh::set_vertices(managed::Ref<managed::Array<Vector3>> value) { s_SetVertices(this, value.Get()); }
void Mesh::set_normals(managed::Ref<managed::Array<Vector3>> value) { s_SetNormals(this, value.Get()); }
managed::Ref<managed::Array<Vector2>> Mesh::get_uv() { return Typed<Vector2>(s_GetUv(this)); }
void Mesh::set_uv(managed::Ref<managed::Array<Vector2>> value) { s_SetUv(this, value.Get()); }
managed::Ref<managed::Array<Vector2>> Mesh::get_uv2() { return Typed<Vector2>(s_GetUv2(this)); }
void Mesh::set_uv2(managed::Ref<managed::Array<Vector2>> value) { s_SetUv2(this, value.Get()); }
void Mesh::set_colors(managed::Ref<managed::Array<Color>> value) { s_SetColors(this, value.Get()); }

Bounds Mesh::get_bounds()
{
    Bounds bounds;
    INTERNAL_get_bounds(&bounds);
    return bounds;
}

// Fills the caller's Bounds from the engine's box; value must point to writable storage, as
// get_bounds provides with its local.
void Mesh::INTERNAL_get_bounds(Bounds* value)
{
    AABB box;
    s_GetBounds(this, &box);
    // Compares sizes only. Reordering the fields of either type would still compile and would
    // silently mix up centre and extents.
    static_assert(sizeof(AABB) == sizeof(Bounds), "the two layouts are centre and extents");
    // The types are unrelated to the compiler, so the bytes are copied instead of casting the
    // pointer.
    std::memcpy(value, &box, sizeof(*value));
}

void Mesh::RecalculateBounds() { s_RecalculateBounds(this); }
void Mesh::RecalculateNormals() { s_RecalculateNormals(this); }
void Mesh::Optimize() { s_Optimize(this); }
managed::Ref<managed::Array<int32_t>> Mesh::get_triangles() { return Typed<int32_t>(s_GetTriangles(this)); }
void Mesh::set_triangles(managed::Ref<managed::Array<int32_t>> value) { s_SetTriangles(this, value.Get()); }
void Mesh::SetTriangles(managed::Ref<managed::Array<int32_t>> triangles, int32_t submesh)
{
    s_SetTrianglesOf(this, triangles.Get(), submesh);
}
int32_t Mesh::get_vertexCount() { return s_GetVertexCount(this); }
void Mesh::set_subMeshCount(int32_t value) { s_SetSubMeshCount(this, value); }

void Mesh::CombineMeshes(managed::Ref<managed::Array<CombineInstance>> combine, bool mergeSubMeshes, bool useMatrices)
{
    s_CombineMeshes(this, combine.Get(), mergeSubMeshes, useMatrices);
}
// Merges into a single submesh and applies each input's transform.
void Mesh::CombineMeshes(managed::Ref<managed::Array<CombineInstance>> combine) { CombineMeshes(combine, true, true); }

void Mesh::set_boneWeights(managed::Ref<managed::Array<BoneWeight>> value) { s_SetBoneWeights(this, value.Get()); }
void Mesh::set_bindposes(managed::Ref<managed::Array<Matrix4x4>> value) { s_SetBindposes(this, value.Get()); }
void Mesh::UploadMeshData(bool markNoLongerReadable) { s_UploadMeshData(this, markNoLongerReadable); }
}  // namespace ZelvoEngine
