#pragma once
// ZelvoEngine.Mesh: the proxy of an engine mesh. `new Mesh()` makes an empty engine mesh; the arrays
// cross by value (a read gives a copy, a write replaces the channel). Meshes that scripts may not
// read log an error naming the mesh and give empty arrays.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/BoneWeight.h"
#include "ScriptApi/Rendering/CombineInstance.h"

namespace ZelvoEngine
{
class Mesh : public Object
{
    MANAGED_CLASS(Mesh, Object)
public:
    void Construct();
    static void Internal_Create(managed::Object* self);

    // Removes vertices and indices; keeps the vertex layout when asked.
    void Clear(bool keepVertexLayout);
    void Clear();
    managed::Ref<managed::Array<Vector3>> get_vertices();
    void set_vertices(managed::Ref<managed::Array<Vector3>> value);
    void set_normals(managed::Ref<managed::Array<Vector3>> value);
    managed::Ref<managed::Array<Vector2>> get_uv();
    void set_uv(managed::Ref<managed::Array<Vector2>> value);
    // The second texture coordinates.
    managed::Ref<managed::Array<Vector2>> get_uv2();
    void set_uv2(managed::Ref<managed::Array<Vector2>> value);
    void set_colors(managed::Ref<managed::Array<Color>> value);
    Bounds get_bounds();
    void INTERNAL_get_bounds(Bounds* value);
    void RecalculateBounds();
    void RecalculateNormals();
    // Kept for script code; changes nothing.
    void Optimize();
    // Every submesh's triangles; setting them leaves one submesh.
    managed::Ref<managed::Array<int32_t>> get_triangles();
    void set_triangles(managed::Ref<managed::Array<int32_t>> value);
    void SetTriangles(managed::Ref<managed::Array<int32_t>> triangles, int32_t submesh);
    int32_t get_vertexCount();
    void set_subMeshCount(int32_t value);
    // Replaces this mesh with the merge of the inputs, in one submesh or one per input, with or
    // without each input's transform.
    void CombineMeshes(managed::Ref<managed::Array<CombineInstance>> combine, bool mergeSubMeshes, bool useMatrices);
    void CombineMeshes(managed::Ref<managed::Array<CombineInstance>> combine);
    void set_boneWeights(managed::Ref<managed::Array<BoneWeight>> value);
    void set_bindposes(managed::Ref<managed::Array<Matrix4x4>> value);
    // Sends the data to the device now; with true the mesh stops being readable.
    void UploadMeshData(bool markNoLongerReadable);
};
}  // namespace ZelvoEngine
