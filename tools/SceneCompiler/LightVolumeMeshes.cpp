/*
 * Builds three closed meshes in code and adds them as "Mesh" entries to the described default
 * resources. Each maker fills a point list and triangles that index it, and ToMesh then settles
 * the winding, scales the round ones and flattens both lists into a LightVolumeMesh.
 * AddLightVolumeMeshes runs a maker only for a local ID not yet described and has MeshEntry turn
 * the result into scene values. Triangles refer to points by position, so points may be appended
 * while a mesh is built but not reordered.
 */
#include "tools/SceneCompiler/LightVolumeMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Object.h"
#include "tools/SceneCompiler/DefaultResourceObjects.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace lightvolumemeshes_detail
{
// Three positions in a point list. Swapping b and c turns the face over without changing its
// shape.
struct Triangle
{
    uint16_t a, b, c;
};

Vector3f At(const std::vector<Vector3f>& points, uint16_t i)
{
    return points[i];
}

// Turns every triangle so that it is clockwise seen from outside a mesh round the origin.
void OrientOutward(const std::vector<Vector3f>& points, std::vector<Triangle>& triangles)
{
    for (Triangle& t : triangles)
    {
        const Vector3f a = At(points, t.a), b = At(points, t.b), c = At(points, t.c);
        const Vector3f centre = (a + b + c) / 3.0f;
        // The edges' cross product is compared with the direction from the origin to the face. For
        // a (0,0,1), b (1,0,1), c (0,1,1) the product is (0,0,1) and the result 1, so b and c are
        // swapped. A face whose plane passes through the origin gives 0 and keeps its order.
        if (Dot(Cross(b - a, c - a), centre) > 0.0f)
            std::swap(t.b, t.c);
    }
}

// The smallest distance from the origin to a face's plane.
float Inradius(const std::vector<Vector3f>& points, const std::vector<Triangle>& triangles)
{
    float smallest = 1e30f;
    for (const Triangle& t : triangles)
    {
        const Vector3f a = At(points, t.a), b = At(points, t.b), c = At(points, t.c);
        const Vector3f normal = Normalize(Cross(b - a, c - a));
        // Projecting any corner on the unit normal gives the plane's distance from the origin. The
        // absolute value makes the result independent of the winding.
        smallest = std::min(smallest, std::fabs(Dot(normal, a)));
    }
    return smallest;
}

// Works on its own copies of both lists. Scaling evenly by a positive factor keeps the winding
// settled just before.
LightVolumeMesh ToMesh(std::vector<Vector3f> points, std::vector<Triangle> triangles, bool enclosingUnitSphere)
{
    OrientOutward(points, triangles);
    if (enclosingUnitSphere)
    {
        // Moves the nearest face plane out to distance 1, so that the flat faces do not cut into
        // the unit sphere. For the icosahedron with corners at distance 1 the inradius is about
        // 0.795, which puts the corners at about 1.258.
        const float scale = 1.0f / Inradius(points, triangles);
        for (Vector3f& p : points)
            p *= scale;
    }
    LightVolumeMesh mesh;
    for (const Vector3f& p : points)
        mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
    for (const Triangle& t : triangles)
        mesh.indices.insert(mesh.indices.end(), {t.a, t.b, t.c});
    return mesh;
}

// The 12 corners are the points (±1, ±g, 0) and their cyclic shifts, with g the golden ratio,
// about 1.618, brought to length 1. The order of corners within a triangle does not matter here,
// as ToMesh turns the faces.
void Icosahedron(std::vector<Vector3f>& points, std::vector<Triangle>& triangles)
{
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    points = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
              {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    for (Vector3f& p : points)
        p = Normalize(p);
    triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                 {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
}

// Gives the index of an edge's midpoint, making the point on first use. The smaller index comes
// first in the key, so the edges 0-11 and 11-0 share one point and neighbouring faces stay joined.
uint16_t Midpoint(std::vector<Vector3f>& points, std::map<std::pair<uint16_t, uint16_t>, uint16_t>& made, uint16_t a,
                  uint16_t b)
{
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    const auto found = made.find(key);
    if (found != made.end())
        return found->second;
    // Normalizing pushes the midpoint from the flat edge out to the unit sphere, which rounds the
    // shape.
    points.push_back(Normalize((points[a] + points[b]) * 0.5f));
    const uint16_t index = static_cast<uint16_t>(points.size() - 1);
    made.emplace(key, index);
    return index;
}

SceneValue Reals(const std::vector<float>& values, int line)
{
    SceneValue list = MakeSceneList(line);
    for (float value : values)
        list.items.push_back(MakeSceneNumber(value, line));
    return list;
}

// Low and high start the wrong way round, so the first vertex replaces both. The pyramid spans
// (-1,-1,0) to (1,1,1), giving a centre of (0,0,0.5) and half-sizes of (1,1,0.5).
SceneValue Bounds(const LightVolumeMesh& mesh, int line)
{
    Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
    {
        const Vector3f p(mesh.positions[i], mesh.positions[i + 1], mesh.positions[i + 2]);
        low = Min(low, p);
        high = Max(high, p);
    }
    const Vector3f centre = (low + high) * 0.5f, extent = (high - low) * 0.5f;
    SceneValue box = MakeSceneRecord(line);
    box.members.push_back(SceneMember{"m_Center", Reals({centre.x, centre.y, centre.z}, line)});
    box.members.push_back(SceneMember{"m_Extent", Reals({extent.x, extent.y, extent.z}, line)});
    return box;
}

// One submesh covers all indices and vertices, so it has the same bounds as the mesh. Vertices
// hold only positions, three floats each: the pyramid's 15 floats make 5 vertices.
SceneValue MeshEntry(const char* name, int64_t localID, const LightVolumeMesh& mesh, int line)
{
    const int64_t vertexCount = static_cast<int64_t>(mesh.positions.size() / 3);
    SceneValue subMesh = MakeSceneRecord(line);
    subMesh.members.push_back(SceneMember{"firstByte", MakeSceneInteger(0, line)});
    subMesh.members.push_back(SceneMember{"indexCount", MakeSceneInteger(static_cast<int64_t>(mesh.indices.size()), line)});
    subMesh.members.push_back(SceneMember{"topology", MakeSceneInteger(0, line)});
    subMesh.members.push_back(SceneMember{"firstVertex", MakeSceneInteger(0, line)});
    subMesh.members.push_back(SceneMember{"vertexCount", MakeSceneInteger(vertexCount, line)});
    subMesh.members.push_back(SceneMember{"localAABB", Bounds(mesh, line)});
    SceneValue subMeshes = MakeSceneList(line);
    subMeshes.items.push_back(subMesh);

    SceneValue indices = MakeSceneList(line);
    for (uint16_t index : mesh.indices)
        indices.items.push_back(MakeSceneInteger(index, line));
    SceneValue indexBuffer = MakeSceneRecord(line);
    indexBuffer.members.push_back(SceneMember{"uint16", indices});
    SceneValue vertexBytes = MakeSceneRecord(line);
    vertexBytes.members.push_back(SceneMember{"float32", Reals(mesh.positions, line)});
    SceneValue vertexData = MakeSceneRecord(line);
    vertexData.members.push_back(SceneMember{"m_CurrentChannels", MakeSceneInteger(1, line)});
    vertexData.members.push_back(SceneMember{"m_VertexCount", MakeSceneInteger(vertexCount, line)});
    vertexData.members.push_back(SceneMember{"m_DataSize", vertexBytes});

    SceneValue fields = MakeSceneRecord(line);
    fields.members.push_back(SceneMember{"m_Name", MakeSceneString(name, line)});
    fields.members.push_back(SceneMember{"m_SubMeshes", subMeshes});
    fields.members.push_back(SceneMember{"m_IndexBuffer", indexBuffer});
    fields.members.push_back(SceneMember{"m_VertexData", vertexData});
    fields.members.push_back(SceneMember{"m_LocalAABB", Bounds(mesh, line)});
    SceneValue entry = MakeSceneRecord(line);
    entry.members.push_back(SceneMember{"class", MakeSceneString("Mesh", line)});
    entry.members.push_back(SceneMember{"localID", MakeSceneInteger(localID, line)});
    entry.members.push_back(SceneMember{"fields", fields});
    return entry;
}

}  // namespace lightvolumemeshes_detail

using namespace lightvolumemeshes_detail;

LightVolumeMesh MakeIcosahedronMesh()
{
    std::vector<Vector3f> points;
    std::vector<Triangle> triangles;
    Icosahedron(points, triangles);
    return ToMesh(points, triangles, true);
}

// Splits each of the 20 faces into four, giving 80 triangles. The 30 edges add one shared midpoint
// each to the 12 corners, so there are 42 points.
LightVolumeMesh MakeIcosphereMesh()
{
    std::vector<Vector3f> points;
    std::vector<Triangle> coarse;
    Icosahedron(points, coarse);
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> made;
    std::vector<Triangle> fine;
    for (const Triangle& t : coarse)
    {
        // The first face, 0, 11, 5, gets the new points 12, 13 and 14, and becomes (0,12,14),
        // (11,13,12), (5,14,13) and the middle (12,13,14).
        const uint16_t ab = Midpoint(points, made, t.a, t.b), bc = Midpoint(points, made, t.b, t.c),
                       ca = Midpoint(points, made, t.c, t.a);
        fine.insert(fine.end(), {{t.a, ab, ca}, {t.b, bc, ab}, {t.c, ca, bc}, {ab, bc, ca}});
    }
    return ToMesh(points, fine, true);
}

LightVolumeMesh MakePyramidMesh()
{
    const std::vector<Vector3f> points = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    std::vector<Triangle> triangles = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1}, {1, 3, 2}, {1, 4, 3}};
    // Outward is away from the pyramid's centre, not the apex at the origin.
    const Vector3f centre(0, 0, 0.8f);
    // The four sides contain the origin, so the test in OrientOutward gives 0 for them and turns
    // nothing. Their winding has to be settled here, from a point inside the pyramid, before
    // ToMesh runs.
    for (Triangle& t : triangles)
    {
        const Vector3f a = points[t.a], b = points[t.b], c = points[t.c];
        if (Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - centre) > 0.0f)
            std::swap(t.b, t.c);
    }
    // Not scaled: with side planes through the origin, Inradius would be 0 and its inverse not
    // finite.
    return ToMesh(points, triangles, false);
}

void AddLightVolumeMeshes(SceneValue& root)
{
    SceneValue* objects = FindDefaultResourceObjects(root);
    if (objects == nullptr || Object::StringToClassID("Mesh") < 0)
        return;
    const int line = objects->line;
    const struct
    {
        const char* name;
        int64_t localID;
        LightVolumeMesh (*make)();
    } kMeshes[] = {{"icosphere", 10211, MakeIcosphereMesh},
                   {"icosahedron", 10212, MakeIcosahedronMesh},
                   {"pyramid", 10213, MakePyramidMesh}};
    // Each mesh is checked on its own, so a description that gives 10212 still gets the other two.
    for (const auto& mesh : kMeshes)
        if (!DescribesLocalID(*objects, mesh.localID))
            objects->items.push_back(MeshEntry(mesh.name, mesh.localID, mesh.make(), line));
}
