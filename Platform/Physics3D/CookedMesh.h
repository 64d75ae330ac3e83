#pragma once
// The cooked form of collision meshes that every backend writes and reads:
// a header (tag, kind, flags, counts), the points, the triangle indices
// (16-bit when the description's flag says so) and an end tag. The winding
// is already flipped when the description asked for flipped normals, so a
// reader never looks at the flag again. For backends only.

#include <cstdint>
#include <vector>

#include "Platform/Physics3D/PhysicsMath.h"

namespace physics3d
{
class Stream;
class UserOutputStream;
struct ClothMeshDesc;
struct ConvexMeshDesc;
struct TriangleMeshDesc;

enum CookedMeshKind : uint32_t
{
    kCookedTriangleMesh = 0,
    kCookedConvexMesh = 1,
    kCookedClothMesh = 2,
};

// Readers refuse streams that claim more than this many points or triangles.
constexpr uint32_t kMaxCookedElements = 1u << 20;

struct CookedMesh
{
    CookedMeshKind kind = kCookedTriangleMesh;
    uint32_t flags = 0;
    std::vector<Vec3> points;
    std::vector<uint32_t> indices; // three per triangle; empty for a convex mesh
};

// Both validate the description first and report a refusal to output.
bool WriteCookedTriangleMesh(const TriangleMeshDesc& desc, Stream& stream, UserOutputStream* output);
bool WriteCookedConvexMesh(const ConvexMeshDesc& desc, Stream& stream, UserOutputStream* output);
bool WriteCookedClothMesh(const ClothMeshDesc& desc, Stream& stream, UserOutputStream* output);
// False, with the mesh left empty, for a stream that is not a whole cooked
// mesh of that kind with indices in range and finite points.
bool ReadCookedMesh(Stream& stream, CookedMeshKind kind, CookedMesh& mesh);

// Barycentric (u, v) of point p in triangle (a, b, c): p = (1-u-v) a + u b + v c.
void Barycentric(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p, float& u, float& v);
}
