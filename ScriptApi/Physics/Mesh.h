#pragma once
// ZelvoEngine.Mesh: the proxy of an engine mesh. `new Mesh()` makes an empty engine mesh; the arrays
// cross by value (a read gives a copy, a write replaces the channel). Meshes that scripts may not
// read log an error naming the mesh and give empty arrays.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Mesh : public Object
{
    MANAGED_CLASS(Mesh, Object)
public:
    void Construct();
    static void Internal_Create(managed::Object* self);

    // Removes vertices and indices; keeps the vertex layout when asked.
    void Clear(bool keepVertexLayout = true);
    managed::Ref<managed::Array<Vector3>> get_vertices();
    void set_vertices(managed::Ref<managed::Array<Vector3>> value);
    void set_normals(managed::Ref<managed::Array<Vector3>> value);
    managed::Ref<managed::Array<Vector2>> get_uv();
    void set_uv(managed::Ref<managed::Array<Vector2>> value);
    managed::Ref<managed::Array<int32_t>> get_triangles();
    void set_triangles(managed::Ref<managed::Array<int32_t>> value);
    int32_t get_vertexCount();
    Bounds get_bounds();
    void RecalculateBounds();
    void RecalculateNormals();
};
}  // namespace ZelvoEngine
