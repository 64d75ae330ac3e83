/*
 * Bridges script calls on meshes, mesh filters and skinned mesh renderers to the engine objects
 * behind them. A call arrives with a managed wrapper, which Self turns into the engine object or a
 * null reference exception. Script arrays are then read in place through Elements, and results are
 * copied out through NewArray. Calls that read or edit vertex and index data mostly ask Readable
 * first, which logs an error and lets the call end without touching the mesh.
 * RegisterMeshInternalCalls binds the functions to their script names and has to run before
 * scripts use them.
 */
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace meshinternalcalls_detail
{
using ArrayBase = managed::ArrayBase;
using ManagedObject = managed::Object;
using ArrayRef = managed::Ref<managed::ArrayBase>;
using WrapperRef = managed::Ref<managed::Object>;

// Resolves the wrapper and checks the class before the downcast, so a wrapper with no object
// behind it and one of an unrelated class both end in the same exception. Callers use the
// reference unchecked, which relies on the raise not returning.
template <class T>
T& Self(ManagedObject* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, T::kClassID);
    if (object == nullptr || !object->IsDerivedFrom(T::kClassID))
        RaiseNullReferenceException();
    return *static_cast<T*>(object);
}

// False, with the message naming the mesh, for a mesh scripts may not touch.
bool Readable(const Mesh& mesh, const char* format)
{
    if (mesh.IsReadable())
        return true;
    // The format must contain "%s": without it find gives npos and replace throws
    // std::out_of_range. The name is spliced in as plain text, and only at the first marker.
    std::string message(format);
    const size_t at = message.find("%s");
    message.replace(at, 2, mesh.GetName());
    ErrorStringObject(message, mesh.GetInstanceID());
    return false;
}

// Gives a pointer into the script array itself, not a copy, so T must have exactly the layout of
// the script's element type. An empty array gives null, because it has no element 0 to point at;
// callers pass the length alongside.
template <class T>
const T* Elements(ArrayBase* array)
{
    return ScriptingArrayLength(array) > 0 ? static_cast<const T*>(ScriptingArrayElementPtr(array, 0, sizeof(T)))
                                           : nullptr;
}

// Copies the values into a new script array of the same length. An empty vector still gives an
// array, of length zero, which is what scripts receive from a getter refused by Readable.
template <class T>
ArrayRef NewArray(managed::Class* klass, const std::vector<T>& values)
{
    if (klass == nullptr)
        RaiseNullReferenceException();
    ArrayRef array = CreateScriptingArray(klass, int(sizeof(T)), int(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        *static_cast<T*>(ScriptingArrayElementPtr(array.Get(), int(i), sizeof(T))) = values[i];
    return array;
}

// The script object already exists when this runs; the new mesh is tied to that wrapper instead of
// a second one being made. If no mesh could be created, the wrapper is not tied to anything here.
void Mesh_Internal_Create(ManagedObject* self)
{
    Mesh* mesh = CreateMeshObject();
    if (mesh != nullptr)
        CreateScriptingWrapper(self, mesh);
}

void Mesh_Clear(ManagedObject* self, bool keepVertexLayout)
{
    Self<Mesh>(self).Clear(keepVertexLayout);
}

ArrayRef Mesh_get_vertices(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    std::vector<Vector3f> positions;
    if (Readable(mesh, "Not allowed to access vertices on mesh '%s'"))
        mesh.GetVertices(positions);
    // Reached for an unreadable mesh too: positions is then still empty, so the script gets an
    // empty array along with the logged error.
    return NewArray(GetCommonScriptingClasses().vector3, positions);
}

void Mesh_set_vertices(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to access vertices on mesh '%s'"))
        mesh.SetVertices(Elements<Vector3f>(values), size_t(ScriptingArrayLength(values)));
}

void Mesh_set_normals(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to access normals on mesh '%s'"))
        mesh.SetNormals(Elements<Vector3f>(values), size_t(ScriptingArrayLength(values)));
}

ArrayRef Mesh_get_uv(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    std::vector<Vector2f> uvs;
    // The script's uv is channel 0 and its uv2 is channel 1; the setters use the same numbers, so
    // a getter and its setter must be changed together.
    if (Readable(mesh, "Not allowed to access uv on mesh '%s'"))
        mesh.GetUV(0, uvs);
    return NewArray(GetCommonScriptingClasses().vector2, uvs);
}

void Mesh_set_uv(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to access uv on mesh '%s'"))
        mesh.SetUV(0, Elements<Vector2f>(values), size_t(ScriptingArrayLength(values)));
}

ArrayRef Mesh_get_uv2(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    std::vector<Vector2f> uvs;
    if (Readable(mesh, "Not allowed to access uv2 on mesh '%s'"))
        mesh.GetUV(1, uvs);
    return NewArray(GetCommonScriptingClasses().vector2, uvs);
}

void Mesh_set_uv2(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to access uv2 on mesh '%s'"))
        mesh.SetUV(1, Elements<Vector2f>(values), size_t(ScriptingArrayLength(values)));
}

// The box goes out through a pointer supplied by the caller. No readable check is made, as only
// the stored bounds are read and no vertex data.
void Mesh_INTERNAL_get_bounds(ManagedObject* self, AABB* bounds)
{
    *bounds = Self<Mesh>(self).GetBounds();
}

void Mesh_set_colors(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    // The pointer is to floats but the count is in colours, four floats each: for 3 colours the
    // mesh is given the count 3 and reads 12 floats.
    if (Readable(mesh, "Not allowed to access colors on mesh '%s'"))
        mesh.SetColors(ScriptingArrayLength(values) > 0
                           ? static_cast<const float*>(ScriptingArrayElementPtr(values, 0, 4 * sizeof(float)))
                           : nullptr,
                       size_t(ScriptingArrayLength(values)));
}

void Mesh_RecalculateBounds(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh.RecalculateBounds();
}

void Mesh_RecalculateNormals(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh.RecalculateNormals();
}

void Mesh_Optimize(ManagedObject*)
{
}

ArrayRef Mesh_get_triangles(ManagedObject* self)
{
    Mesh& mesh = Self<Mesh>(self);
    std::vector<uint32_t> triangles;
    if (Readable(mesh, "Not allowed to access triangles on mesh '%s'"))
        mesh.GetAllTriangles(triangles);
    // The mesh gives unsigned indices while the script array holds signed 32-bit ones, so they are
    // converted before the copy. NewArray then sees a T that matches the int32 class.
    std::vector<int32_t> values(triangles.begin(), triangles.end());
    return NewArray(GetCommonScriptingClasses().int32, values);
}

void Mesh_set_triangles(ManagedObject* self, ArrayBase* values)
{
    Mesh& mesh = Self<Mesh>(self);
    if (!Readable(mesh, "Not allowed to access triangles on mesh '%s'"))
        return;
    // Assigning the whole list means a mesh of one submesh, so the count is set before submesh 0
    // is filled. In the other order, the count change would act on the new triangles.
    mesh.SetSubMeshCount(1, true);
    mesh.SetTrianglesInt32(Elements<int32_t>(values), uint32_t(ScriptingArrayLength(values)), 0, kPrimitiveTriangles);
}

// Unlike set_triangles, this leaves the submesh count alone and hands the triangles to the one
// submesh named by the script.
void Mesh_SetTriangles(ManagedObject* self, ArrayBase* values, int32_t submesh)
{
    Mesh& mesh = Self<Mesh>(self);
    if (Readable(mesh, "Not allowed to call SetTriangles() on mesh '%s'"))
        mesh.SetTrianglesInt32(Elements<int32_t>(values), uint32_t(ScriptingArrayLength(values)), submesh,
                               kPrimitiveTriangles);
}

int32_t Mesh_get_vertexCount(ManagedObject* self)
{
    return int32_t(Self<Mesh>(self).GetVertexCount());
}

constexpr int32_t kMaxScriptSubMeshCount = 65536;

void Mesh_set_subMeshCount(ManagedObject* self, int32_t count)
{
    Mesh& mesh = Self<Mesh>(self);
    // Tested before the cast to unsigned below, where -1 would turn into 4294967295 submeshes.
    if (count < 0)
    {
        ErrorStringObject("subMeshCount can't be set to negative value", mesh.GetInstanceID());
        return;
    }
    // Script counts near the largest int would ask for gigabytes of empty submesh records.
    if (count > kMaxScriptSubMeshCount)
    {
        // The limit itself is accepted: 65536 passes and 65537 is refused, leaving the mesh's
        // count as it was.
        ErrorStringObject(FormatString("subMeshCount can't be set above %d", kMaxScriptSubMeshCount),
                          mesh.GetInstanceID());
        return;
    }
    mesh.SetSubMeshCount(unsigned(count), true);
}

// The script records: mesh instance ID, submesh index, transform.
struct ScriptCombineInstance
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
// Records are read straight out of script memory, so field order and size must match the script
// struct: 4 + 4 bytes of integers and 16 floats of 4 bytes make 72. A size mismatch would shift
// every record after the first.
static_assert(sizeof(ScriptCombineInstance) == 72, "the script layout");

void Mesh_CombineMeshes(ManagedObject* self, ArrayBase* combine, bool mergeSubMeshes, bool useMatrices)
{
    const int32_t count = ScriptingArrayLength(combine);
    // Null when the array is empty; the loop below then runs zero times and never reads through
    // it.
    const ScriptCombineInstance* records = Elements<ScriptCombineInstance>(combine);
    std::vector<CombineInstance> instances(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        instances[size_t(i)].transform = records[i].transform;
        instances[size_t(i)].subMeshIndex = records[i].subMeshIndex;
        // Scripts pass instance IDs, which are resolved to mesh pointers here. An ID that resolves
        // to nothing leaves a null mesh in its slot, so CombineMeshes receives one entry per
        // record.
        instances[size_t(i)].mesh = PPtr<Mesh>(records[i].meshInstanceID).Get();
    }
    CombineMeshes(instances, Self<Mesh>(self), mergeSubMeshes, useMatrices);
}

bool Mesh_set_boneWeights(ManagedObject* self, ArrayBase* values)
{
    return Self<Mesh>(self).SetBoneWeights(Elements<BoneInfluence>(values), size_t(ScriptingArrayLength(values)));
}

void Mesh_set_bindposes(ManagedObject* self, ArrayBase* values)
{
    Self<Mesh>(self).SetBindposes(Elements<Matrix4x4f>(values), size_t(ScriptingArrayLength(values)));
}

void Mesh_UploadMeshData(ManagedObject* self, bool markNoLongerReadable)
{
    Mesh& mesh = Self<Mesh>(self);
    // Asks the mesh directly instead of through Readable, so a mesh that is already unreadable is
    // skipped without an error message.
    if (mesh.IsReadable())
        mesh.UploadMeshData(markNoLongerReadable);
}

// Null clears the list; destroyed transforms stay as empty entries.
void SkinnedMeshRenderer_set_bones(ManagedObject* self, ArrayBase* bones)
{
    SkinnedMeshRenderer& renderer = Self<SkinnedMeshRenderer>(self);
    std::vector<int32_t> ids(static_cast<size_t>(ScriptingArrayLength(bones)));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Elements are references to wrappers, hence the pointer-sized stride. Each one is stored
        // as an instance ID at its own index, so the positions of the bones in the list stay those
        // of the script array.
        auto* element = static_cast<WrapperRef*>(ScriptingArrayElementPtr(bones, int(i), sizeof(void*)));
        ids[i] = ScriptingWrapperToInstanceID(element->Get());
    }
    renderer.SetBones(ids);
}

void SkinnedMeshRenderer_set_sharedMesh(ManagedObject* self, ManagedObject* mesh)
{
    Self<SkinnedMeshRenderer>(self).SetSharedMesh(ScriptingWrapperToInstanceID(mesh));
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(ManagedObject* self, bool update)
{
    Self<SkinnedMeshRenderer>(self).SetUpdateWhenOffscreen(update);
}

WrapperRef MeshFilter_get_sharedMesh(ManagedObject* self)
{
    // Goes from instance ID to wrapper without fetching the mesh through the persistent pointer.
    return WrapperRef(InstanceIDToScriptingWrapper(Self<MeshFilter>(self).GetSharedMeshPPtr().GetInstanceID()));
}

void MeshFilter_set_sharedMesh(ManagedObject* self, ManagedObject* mesh)
{
    Self<MeshFilter>(self).SetSharedMesh(PPtr<Mesh>(ScriptingWrapperToInstanceID(mesh)));
}

// Unlike get_sharedMesh, this asks the filter for its instantiated mesh, so the two getters need
// not return the same object.
WrapperRef MeshFilter_get_mesh(ManagedObject* self)
{
    return WrapperRef(ObjectToScriptingWrapper(Self<MeshFilter>(self).GetInstantiatedMesh()));
}

// Assignment has no instantiating variant: this stores the mesh just as set_sharedMesh does.
void MeshFilter_set_mesh(ManagedObject* self, ManagedObject* mesh)
{
    Self<MeshFilter>(self).SetSharedMesh(PPtr<Mesh>(ScriptingWrapperToInstanceID(mesh)));
}
}

// The string is the key that ties a script member to its function, so class and member names must
// match the script declarations exactly, including the get_ and set_ prefixes of properties. A
// changed parameter list has to be changed on the script side as well.
void RegisterMeshInternalCalls()
{
    using namespace meshinternalcalls_detail;
    RegisterInternalCall("ZelvoEngine.Mesh::Internal_Create", &Mesh_Internal_Create);
    RegisterInternalCall("ZelvoEngine.Mesh::Clear", &Mesh_Clear);
    RegisterInternalCall("ZelvoEngine.Mesh::get_vertices", &Mesh_get_vertices);
    RegisterInternalCall("ZelvoEngine.Mesh::set_vertices", &Mesh_set_vertices);
    RegisterInternalCall("ZelvoEngine.Mesh::set_normals", &Mesh_set_normals);
    RegisterInternalCall("ZelvoEngine.Mesh::get_uv", &Mesh_get_uv);
    RegisterInternalCall("ZelvoEngine.Mesh::set_uv", &Mesh_set_uv);
    RegisterInternalCall("ZelvoEngine.Mesh::get_uv2", &Mesh_get_uv2);
    RegisterInternalCall("ZelvoEngine.Mesh::set_uv2", &Mesh_set_uv2);
    RegisterInternalCall("ZelvoEngine.Mesh::INTERNAL_get_bounds", &Mesh_INTERNAL_get_bounds);
    RegisterInternalCall("ZelvoEngine.Mesh::set_colors", &Mesh_set_colors);
    RegisterInternalCall("ZelvoEngine.Mesh::RecalculateBounds", &Mesh_RecalculateBounds);
    RegisterInternalCall("ZelvoEngine.Mesh::RecalculateNormals", &Mesh_RecalculateNormals);
    RegisterInternalCall("ZelvoEngine.Mesh::Optimize", &Mesh_Optimize);
    RegisterInternalCall("ZelvoEngine.Mesh::get_triangles", &Mesh_get_triangles);
    RegisterInternalCall("ZelvoEngine.Mesh::set_triangles", &Mesh_set_triangles);
    RegisterInternalCall("ZelvoEngine.Mesh::SetTriangles", &Mesh_SetTriangles);
    RegisterInternalCall("ZelvoEngine.Mesh::get_vertexCount", &Mesh_get_vertexCount);
    RegisterInternalCall("ZelvoEngine.Mesh::set_subMeshCount", &Mesh_set_subMeshCount);
    RegisterInternalCall("ZelvoEngine.Mesh::CombineMeshes", &Mesh_CombineMeshes);
    RegisterInternalCall("ZelvoEngine.Mesh::set_boneWeights", &Mesh_set_boneWeights);
    RegisterInternalCall("ZelvoEngine.Mesh::set_bindposes", &Mesh_set_bindposes);
    RegisterInternalCall("ZelvoEngine.Mesh::UploadMeshData", &Mesh_UploadMeshData);
    RegisterInternalCall("ZelvoEngine.SkinnedMeshRenderer::set_bones", &SkinnedMeshRenderer_set_bones);
    RegisterInternalCall("ZelvoEngine.SkinnedMeshRenderer::set_sharedMesh", &SkinnedMeshRenderer_set_sharedMesh);
    RegisterInternalCall("ZelvoEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
                         &SkinnedMeshRenderer_set_updateWhenOffscreen);
    RegisterInternalCall("ZelvoEngine.MeshFilter::get_sharedMesh", &MeshFilter_get_sharedMesh);
    RegisterInternalCall("ZelvoEngine.MeshFilter::set_sharedMesh", &MeshFilter_set_sharedMesh);
    RegisterInternalCall("ZelvoEngine.MeshFilter::get_mesh", &MeshFilter_get_mesh);
    RegisterInternalCall("ZelvoEngine.MeshFilter::set_mesh", &MeshFilter_set_mesh);
}
