/*
 * Samples a shape path into points and turns them into mesh objects. A fill goes from BuildFill to
 * Triangulate, which gets its indices from EarClip; a rim goes from BuildOutline, which lays a
 * pair of vertices across the curve at each sample, to BuildStrip. Both routes make their object
 * with CreateMeshObject and end in AssignMesh unless only the object is wanted. Nothing is kept
 * between calls, so building again makes a further object.
 */
#include "Game/Utility/ShapeMeshBuilder.h"

#include <algorithm>
#include <vector>

#include "Game/Framework/ComponentUtil.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ShapeGeometry.h"
#include "ScriptApi/Rendering/Mesh.h"

MANAGED_REGISTER(Game::MeshObjects, Game::kGameImage, "", "MeshObjects")
{
    MANAGED_FIELD(gameObject);
    MANAGED_FIELD(meshFilter);
    MANAGED_FIELD(meshRenderer);
}

MANAGED_REGISTER(Game::ShapeMeshBuilder, Game::kGameImage, "", "ShapeMeshBuilder")
{
    // Abstract and sealed together mark a static class in managed metadata: it can be neither
    // created nor derived from.
    builder.Abstract().Sealed();
    MANAGED_METHOD(CreateMeshObject);
    MANAGED_METHOD(BuildFill);
    MANAGED_METHOD(Triangulate);
    MANAGED_METHOD(BuildOutline);
    MANAGED_METHOD(BuildStrip);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using IndexList = managed::List<int32_t>;

namespace
{
int32_t SampleCountOf(const Ref<ShapePath>& path) { return std::min(path->sampleCount, ShapeMeshBuilder::kMaxSamples); }

// The next active vertex after `from`, cyclically, that is neither `prev` nor `from`.
int32_t NextActive(const std::vector<bool>& active, int32_t from, int32_t prev)
{
    // The modulo closes the ring: with five vertices, from 4 and prev 1, the first candidate is (4
    // + 1) % 5 = 0. When no third vertex is active the answer is `from` itself.
    const int32_t n = static_cast<int32_t>(active.size());
    for (int32_t step = 1; step <= n; ++step)
    {
        const int32_t k = (from + step) % n;
        if (active[k] && k != prev && k != from)
            return k;
    }
    return from;
}
}  // namespace

MeshObjects ShapeMeshBuilder::CreateMeshObject(const Ref<Transform>& parent)
{
    Ref<GameObject> object = GameObject::Create(managed::String::FromUtf8(kMeshObjectName));
    // The parent is set before the local position, so that the zero is measured from the parent
    // and not from the scene.
    object->get_transform()->set_parent(parent);
    object->get_transform()->set_localPosition(Vector3(0, 0, 0));
    return MeshObjects(object, ComponentUtil::GetOrAdd<ZelvoEngine::MeshFilter>(object),
                       ComponentUtil::GetOrAdd<ZelvoEngine::MeshRenderer>(object));
}

Ref<GameObject> ShapeMeshBuilder::BuildFill(const Ref<ShapePath>& path, const Ref<Transform>& parent, ShapePlane plane,
                                            bool objectOnly)
{
    if (!path || path->points.IsNull() || path->points->Count() == 0)
        return nullptr;
    const int32_t count = SampleCountOf(path);
    if (count <= 0)
        return nullptr;
    // The path is sampled as closed whatever its own flag says. Sampling starts at k = 1 because t
    // = 0 and t = 1 are the same point on a closed chain, and a doubled vertex would add an edge
    // of no length. A count of 4 samples t = 0.25, 0.5, 0.75 and 1.
    Ref<VertexList> samples = managed::New<VertexList>();
    for (int32_t k = 1; k <= count; ++k)
        samples->Add(path->points->Evaluate(true, static_cast<float>(k) / static_cast<float>(count)));
    return Triangulate(samples, parent, plane, objectOnly);
}

// Walks a window of three active vertices round the polygon and cuts off cur when the triangle
// holds no other vertex and the corner points outwards. A quad 0 1 2 3 with both corners good
// gives (0, 1, 2), then (0, 2, 3). Fewer than three vertices give an empty list.
Ref<IndexList> ShapeMeshBuilder::EarClip(const Ref<VertexList>& vertices, ShapePlane plane)
{
    Ref<IndexList> triangles = managed::New<IndexList>();
    const int32_t n = vertices->get_Count();
    if (n < 3)
        return triangles;
    auto at = [&](int32_t i) { return vertices->get_Item(i); };
    std::vector<bool> active(n, true);
    int32_t remaining = n, prev = 0, cur = 1, next = 2;
    // A full round without an ear would repeat for good, so the budget ends the walk for outlines
    // that cannot be clipped to the end.
    for (int32_t budget = 10 * n; budget > 0; --budget)
    {
        bool ear = true;
        for (int32_t j = 0; j < n && ear; ++j)
            if (j != prev && j != cur && j != next && ShapeGeometry::IsPointInTriangle(plane, at(j), at(prev), at(cur), at(next)))
                ear = false;
        if (ear)
        {
            // The two edges add up to the chord from prev to next, whose normal points out of a
            // clockwise outline. For (0, 0), (1, 1), (2, 0) the normal is along (0, 1) and prev -
            // cur is (-1, -1): 135 degrees, an outward corner. With cur at (1, -1) it is 45
            // degrees, and the corner is refused.
            const Vector3 normal = ShapeGeometry::PlaneNormal(plane, (at(cur) - at(prev)) + (at(next) - at(cur)));
            ear = Vector3::Angle(at(prev) - at(cur), normal) > 90;
        }
        if (ear)
        {
            triangles->Add(prev);
            triangles->Add(cur);
            triangles->Add(next);
            // Two vertices left enclose no area, so the triangle just added was the last.
            if (--remaining < 3)
                break;
            active[cur] = false;
        }
        else
            prev = cur;
        // After a cut prev stays and is tried with the next corner; after a refusal the whole
        // window has moved on by one vertex.
        cur = next;
        next = NextActive(active, next, prev);
    }
    return triangles;
}

Ref<GameObject> ShapeMeshBuilder::Triangulate(const Ref<VertexList>& vertices, const Ref<Transform>& parent, ShapePlane plane,
                                              bool objectOnly)
{
    const MeshObjects objects = CreateMeshObject(parent);
    if (!objectOnly)
        AssignMesh(objects, vertices, EarClip(vertices, plane), parent);
    return objects.gameObject;
}

Ref<GameObject> ShapeMeshBuilder::BuildOutline(const Ref<ShapePath>& path, const Ref<Transform>& parent, ShapePlane plane,
                                               bool objectOnly, float width)
{
    if (!path || path->points.IsNull())
        return nullptr;
    const int32_t count = SampleCountOf(path);
    const float c = static_cast<float>(count);
    // Unlike the fill, the outline follows the path's own closed flag.
    auto sample = [&](float t) { return path->points->Evaluate(path->closed, t); };
    Ref<VertexList> ribbon = managed::New<VertexList>();
    Vector3 s0 = sample(0), s1 = sample(1 / c);
    Vector3 normal = ShapeGeometry::PlaneNormal(plane, s1 - s0);
    // Even indices lie on the normal's side and odd ones opposite, an order BuildStrip relies on.
    // The ribbon is 2 * width across.
    ribbon->Add(s0 + normal * width);
    ribbon->Add(s0 - normal * width);
    for (int32_t i = 1; i <= count; ++i)
    {
        if (i == count && path->closed)
        {
            // Repeating the first pair exactly closes the ribbon without a gap or step at the
            // seam.
            ribbon->Add(ribbon->get_Item(0));
            ribbon->Add(ribbon->get_Item(1));
            continue;
        }
        // On an open path the last step asks for t above 1, which Evaluate clamps: s2 equals s1,
        // and the end's normal comes from the last edge alone.
        const Vector3 s2 = sample(static_cast<float>(i + 1) / c);
        // The sum runs from the sample before s1 to the one after, so the pair is set across the
        // average direction and the ribbon turns evenly at bends.
        normal = ShapeGeometry::PlaneNormal(plane, (s1 - s0) + (s2 - s1));
        ribbon->Add(s1 + normal * width);
        ribbon->Add(s1 - normal * width);
        s0 = s1;
        s1 = s2;
    }
    return BuildStrip(ribbon, parent, objectOnly);
}

Ref<GameObject> ShapeMeshBuilder::BuildStrip(const Ref<VertexList>& vertices, const Ref<Transform>& parent, bool objectOnly)
{
    const MeshObjects objects = CreateMeshObject(parent);
    if (objectOnly)
        return objects.gameObject;
    Ref<IndexList> triangles = managed::New<IndexList>();
    for (int32_t k = 0; k + 2 < vertices->get_Count(); ++k)
    {
        triangles->Add(k);
        // Every odd triangle swaps its last two indices so that all wind the same way: k = 0 gives
        // (0, 2, 1) and k = 1 gives (1, 2, 3).
        triangles->Add(k % 2 == 0 ? k + 2 : k + 1);
        triangles->Add(k % 2 == 0 ? k + 1 : k + 2);
    }
    AssignMesh(objects, vertices, triangles, parent);
    return objects.gameObject;
}

void ShapeMeshBuilder::AssignMesh(const MeshObjects& objects, const Ref<VertexList>& vertices, const Ref<IndexList>& triangles,
                                  const Ref<Transform>& parent)
{
    Ref<managed::Array<Vector2>> uv = managed::Array<Vector2>::New(vertices->get_Count());
    // Texture coordinates are the vertex's own x and y, so a texture lies by position instead of
    // being fitted to the shape.
    for (int32_t i = 0; i < vertices->get_Count(); ++i)
        (*uv)[i] = Vector2(vertices->get_Item(i).x, vertices->get_Item(i).y);
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    if (parent)
        mesh->set_name(parent->get_gameObject()->get_name());
    // Vertices go in before the triangles that index them, and the normals come after both because
    // they are worked out from them.
    mesh->set_vertices(vertices->ToArray());
    mesh->set_uv(uv);
    mesh->set_triangles(triangles->ToArray());
    mesh->RecalculateNormals();
    mesh->Optimize();
    objects.meshFilter->set_sharedMesh(mesh);
}
}  // namespace Game
