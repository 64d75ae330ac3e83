#pragma once
// ShapeMeshBuilder: turns shape paths into meshes: a fill by ear clipping of the sampled outline,
// and a rim as a ribbon of constant width along it. Outlines must run clockwise in their plane;
// an anticlockwise one gives no triangles. With objectOnly an operation makes and returns the
// mesh object but no mesh.
#include "Game/Utility/ShapePath.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace Game
{
// The three parts of a mesh object, made together.
struct MeshObjects
{
    MANAGED_VALUE_TYPE(MeshObjects)
    MeshObjects() = default;
    MeshObjects(managed::Ref<ZelvoEngine::GameObject> gameObject_, managed::Ref<ZelvoEngine::MeshFilter> meshFilter_,
                managed::Ref<ZelvoEngine::MeshRenderer> meshRenderer_)
        : gameObject(std::move(gameObject_)), meshFilter(std::move(meshFilter_)), meshRenderer(std::move(meshRenderer_)) {}

    managed::Ref<ZelvoEngine::GameObject> gameObject;
    managed::Ref<ZelvoEngine::MeshFilter> meshFilter;
    managed::Ref<ZelvoEngine::MeshRenderer> meshRenderer;
};

class ShapeMeshBuilder final : public managed::Object
{
    MANAGED_CLASS(ShapeMeshBuilder, managed::Object)
public:
    using Vector3 = ZelvoEngine::Vector3;
    using VertexList = managed::List<Vector3>;
    static constexpr const char* kMeshObjectName = "ShapeMeshObject";

    // A child of parent at its local origin, world rotation and scale kept, with a mesh filter and
    // renderer.
    static MeshObjects CreateMeshObject(const managed::Ref<ZelvoEngine::Transform>& parent);
    // Null for a path without points or with a sample count of 0 or less.
    static managed::Ref<ZelvoEngine::GameObject> BuildFill(const managed::Ref<ShapePath>& path,
                                                          const managed::Ref<ZelvoEngine::Transform>& parent,
                                                          ShapePlane plane, bool objectOnly);
    // At most n - 2 triangles in (prev, cur, next) order; a spent budget of 10 n keeps those found.
    static managed::Ref<ZelvoEngine::GameObject> Triangulate(const managed::Ref<VertexList>& vertices,
                                                            const managed::Ref<ZelvoEngine::Transform>& parent,
                                                            ShapePlane plane, bool objectOnly);
    static managed::Ref<ZelvoEngine::GameObject> BuildOutline(const managed::Ref<ShapePath>& path,
                                                             const managed::Ref<ZelvoEngine::Transform>& parent,
                                                             ShapePlane plane, bool objectOnly, float width);
    static managed::Ref<ZelvoEngine::GameObject> BuildStrip(const managed::Ref<VertexList>& vertices,
                                                           const managed::Ref<ZelvoEngine::Transform>& parent,
                                                           bool objectOnly);

    // The ear clipping alone: triangle indices of a polygon.
    static managed::Ref<managed::List<int32_t>> EarClip(const managed::Ref<VertexList>& vertices, ShapePlane plane);
    // The most samples a path is built from (ear clipping is quadratic); a level file's larger
    // count is clamped to it.
    static constexpr int32_t kMaxSamples = 1024;

private:
    static void AssignMesh(const MeshObjects& objects, const managed::Ref<VertexList>& vertices,
                           const managed::Ref<managed::List<int32_t>>& triangles,
                           const managed::Ref<ZelvoEngine::Transform>& parent);
};
}  // namespace Game
