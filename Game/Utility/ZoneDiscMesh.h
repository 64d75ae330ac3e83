#pragma once
// ZoneDiscMesh: builds, in code, the flat disc that draws a round zone, and the same disc for the
// zone's outline object (the batcher scales the outline a little larger). The disc lies in the x/y
// plane with unit radius: its size comes from the object's scale. A build is skipped while nothing
// it depends on changed, so Rebuild may be called every frame. ZoneConeMesh builds the cone.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
class ZoneDiscMesh : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ZoneDiscMesh, ZelvoEngine::MonoBehaviour)
public:
    using Vertices = managed::Array<ZelvoEngine::Vector3>;
    using Uvs = managed::Array<ZelvoEngine::Vector2>;
    using Indices = managed::Array<int32_t>;

    // A 16-bit index buffer holds 65,535 vertices: the disc has segments + 1.
    static constexpr int32_t kMaxSegments = 65534;
    static constexpr int32_t kMinSegments = 3;

    int32_t kind = 0;
    managed::Ref<ZelvoEngine::Transform> followTarget;
    managed::Ref<ZelvoEngine::GameObject> outlineObject;
    float radius = 1.0f;
    int32_t segmentCount = 100;
    float outlineWidth = 0.3f;
    managed::Ref<ZelvoEngine::MeshFilter> meshFilter;
    float outerRadius = 0;
    float builtRadius = 0;
    managed::Ref<ZelvoEngine::Mesh> mesh;
    managed::Ref<ZelvoEngine::Mesh> outlineMesh;
    managed::Ref<Vertices> vertices;
    managed::Ref<Uvs> uvs;
    managed::Ref<Indices> triangles;
    managed::Ref<Vertices> outlineVertices;
    managed::Ref<Uvs> outlineUvs;
    managed::Ref<Indices> outlineTriangles;

    void Awake();
    virtual void Rebuild();

protected:
    // The mesh of this object's filter, looked up again when it is gone; none (with one error) when
    // the object has no mesh filter.
    bool FindMesh();
    static managed::Ref<ZelvoEngine::Mesh> MeshOf(const managed::Ref<ZelvoEngine::GameObject>& object);
    static void Apply(const managed::Ref<ZelvoEngine::Mesh>& target, const managed::Ref<Vertices>& points,
                      const managed::Ref<Uvs>& coordinates, const managed::Ref<Indices>& indices);
    // The x and y of each point.
    static managed::Ref<Uvs> PlanarUvs(const managed::Ref<Vertices>& points);
};
}  // namespace Game
