#pragma once
// Collision meshes: a triangle mesh (any surface) or a convex mesh (the hull
// of a point cloud). They are cooked from a description into a stream, made
// by the SDK from that stream, and shared by the shapes that use them; the
// SDK refuses to release a mesh that a shape still uses.

#include <cstdint>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
// Triangle mesh flags.
enum MeshFlag
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2,
};

// Convex mesh flags.
enum ConvexFlag
{
    kConvexFlipNormals = 1,
    kConvex16BitIndices = 2,
    kConvexComputeConvex = 4,
};

// The vertical axis value of a mesh that is not a height field.
constexpr uint32_t kNotHeightField = 255;

// Coordinates beyond this magnitude are refused by cooking: the kit cannot
// build its acceleration structures over them.
constexpr float kMaxCookedCoordinate = 1e15f;

struct TriangleMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr; // 16-bit indices with kMesh16BitIndices, else 32-bit
    uint32_t flags = 0;
    uint32_t materialIndexStride = 0;
    const void* materialIndices = nullptr;
    uint32_t heightFieldVerticalAxis = kNotHeightField;
    float heightFieldVerticalExtent = 0.0f;
    const void* pmap = nullptr;
    float convexEdgeThreshold = 0.001f;

    // Points and triangles present with strides that hold them, every index
    // in range, and finite points within kMaxCookedCoordinate.
    bool isValid() const;
};

struct ConvexMeshDesc
{
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    uint32_t pointStrideBytes = 12;
    uint32_t triangleStrideBytes = 12;
    const void* points = nullptr;
    const void* triangles = nullptr;
    uint32_t flags = 0;

    // At least one point, finite within kMaxCookedCoordinate; triangles are
    // needed only without kConvexComputeConvex.
    bool isValid() const;
};

class CollisionMesh
{
public:
    virtual ~CollisionMesh() = default;
    virtual uint32_t getNbVertices() const = 0;
    virtual uint32_t getNbTriangles() const = 0;
    // The shapes that use the mesh.
    virtual uint32_t getReferenceCount() const = 0;
};

class TriangleMesh : public CollisionMesh
{
};

class ConvexMesh : public CollisionMesh
{
};
}
