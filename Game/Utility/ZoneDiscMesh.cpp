/*
 * Builds a flat unit disc as a fan of triangles around a centre vertex and gives a copy of it to
 * the outline object. Rebuild finds the meshes, checks the segment count and returns early if the
 * mesh already matches; otherwise it fills the arrays and uploads them through Apply. FindMesh,
 * MeshOf, Apply and PlanarUvs also serve ZoneConeMesh, which replaces Rebuild but keeps the same
 * array fields.
 */
#include "Game/Utility/ZoneDiscMesh.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::ZoneDiscMesh, Game::kGameImage, "", "ZoneDiscMesh")
{
    MANAGED_FIELD(kind);
    MANAGED_FIELD(followTarget);
    MANAGED_FIELD(outlineObject);
    MANAGED_FIELD(radius);
    MANAGED_FIELD(segmentCount);
    MANAGED_FIELD(outlineWidth);
    MANAGED_FIELD(meshFilter);
    MANAGED_FIELD(outerRadius).NotSerialized();
    MANAGED_FIELD(builtRadius).Private();
    MANAGED_FIELD(mesh).Private();
    MANAGED_FIELD(outlineMesh).Private();
    MANAGED_FIELD(vertices).Private();
    MANAGED_FIELD(uvs).Private();
    MANAGED_FIELD(triangles).Private();
    MANAGED_FIELD(outlineVertices).Private();
    MANAGED_FIELD(outlineUvs).Private();
    MANAGED_FIELD(outlineTriangles).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Rebuild).Virtual();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// Copies the elements into a new array, so the outline's data is separate from the fill's. The
// source must not be null.
template <class T>
Ref<managed::Array<T>> CopyOf(const Ref<managed::Array<T>>& source)
{
    Ref<managed::Array<T>> copy = managed::Array<T>::New(source->GetLength());
    std::copy(source->Data(), source->Data() + source->GetLength(), copy->Data());
    return copy;
}
}  // namespace

void ZoneDiscMesh::Awake()
{
    meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
    if (meshFilter)
        mesh = meshFilter->get_mesh();
}

// Awake normally fills mesh already; the lookup here covers a Rebuild that finds it empty. On
// false the caller must not touch mesh.
bool ZoneDiscMesh::FindMesh()
{
    if (mesh)
        return true;
    meshFilter = GetComponent<ZelvoEngine::MeshFilter>();
    if (!meshFilter)
    {
        ReportSettingProblem(this, "a zone visual needs a mesh filter; nothing is built");
        return false;
    }
    mesh = meshFilter->get_mesh();
    return static_cast<bool>(mesh);
}

Ref<ZelvoEngine::Mesh> ZoneDiscMesh::MeshOf(const Ref<ZelvoEngine::GameObject>& object)
{
    if (!object)
        return nullptr;
    Ref<ZelvoEngine::MeshFilter> filter = object->GetComponent<ZelvoEngine::MeshFilter>();
    return filter ? filter->get_mesh() : nullptr;
}

// The normals and bounds are worked out from the geometry, so they come after the points and
// triangles. Callers clear the target first, which leaves no old index pointing into the new
// points.
void ZoneDiscMesh::Apply(const Ref<ZelvoEngine::Mesh>& target, const Ref<Vertices>& points, const Ref<Uvs>& coordinates,
                         const Ref<Indices>& indices)
{
    target->set_vertices(points);
    target->set_uv(coordinates);
    target->set_triangles(indices);
    target->RecalculateNormals();
    target->RecalculateBounds();
    target->Optimize();
}

Ref<ZoneDiscMesh::Uvs> ZoneDiscMesh::PlanarUvs(const Ref<Vertices>& points)
{
    Ref<Uvs> result = Uvs::New(points->GetLength());
    for (int32_t i = 0; i < points->GetLength(); ++i)
        result->Data()[i] = Vector2(points->Data()[i].x, points->Data()[i].y);
    return result;
}

void ZoneDiscMesh::Rebuild()
{
    // Any configured radius is overwritten. builtRadius starts at 0, so the first call does not
    // take the early return.
    radius = 1.0f;
    if (outlineObject)
        outlineMesh = MeshOf(outlineObject);
    if (!FindMesh())
        return;
    segmentCount = CheckSetting(segmentCount, kMinSegments, kMaxSegments, "segmentCount", this);
    const int32_t n = segmentCount;
    // A changed segment count shows up as a vertex count other than n + 1, the extra one being the
    // centre.
    if (mesh->get_vertexCount() == n + 1 && radius == builtRadius)
        return;

    mesh->Clear();
    vertices = Vertices::New(n + 1);
    Vector3* points = vertices->Data();
    points[0] = Vector3(0, 0, 0);
    // With n = 4 the step is a quarter turn, and the rim runs (1,0), (0,1), (-1,0), (0,-1).
    const float step = 6.2831855f / static_cast<float>(n);
    for (int32_t j = 0; j < n; ++j)
    {
        const float angle = static_cast<float>(j) * step;
        points[j + 1] = Vector3(points[0].x + radius * ZelvoEngine::Mathf::Cos(angle),
                                points[0].y + radius * ZelvoEngine::Mathf::Sin(angle), 0);
    }
    // Centre, next rim vertex, current rim vertex; the last closes onto the first rim vertex.
    triangles = Indices::New(3 * n);
    int32_t* index = triangles->Data();
    for (int32_t k = 0; k < n - 1; ++k)
    {
        index[3 * k] = 0;
        index[3 * k + 1] = k + 2;
        index[3 * k + 2] = k + 1;
    }
    // For n = 4 the loop gives (0,2,1), (0,3,2) and (0,4,3), and this adds (0,1,4). Running the
    // loop once more would give index 5, past the last vertex.
    index[3 * (n - 1)] = 0;
    index[3 * (n - 1) + 1] = 1;
    index[3 * (n - 1) + 2] = n;
    uvs = PlanarUvs(vertices);

    if (outlineObject && outlineMesh)
    {
        outlineVertices = CopyOf(vertices);
        outlineUvs = CopyOf(uvs);
        outlineTriangles = CopyOf(triangles);
        outlineMesh->Clear();
        Apply(outlineMesh, outlineVertices, outlineUvs, outlineTriangles);
    }
    Apply(mesh, vertices, uvs, triangles);
    builtRadius = radius;
}
}  // namespace Game
