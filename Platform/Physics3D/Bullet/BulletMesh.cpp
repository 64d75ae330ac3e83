/*
 * Turns cooked mesh streams into mesh objects owned by the SDK, and forwards cooking requests to
 * the shared cooked-form writers. Each create call reads a stream into a CookedMesh, builds the
 * backend mesh from it and stores that in the SDK's list, returning a plain pointer; a stream that
 * fails to read gives an error report and null. Release calls share one helper, which destroys a
 * mesh only once its reference count is back to zero.
 */
#include <algorithm>

#include <LinearMath/btConvexHullComputer.h>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/UserOutputStream.h"

namespace physics3d
{
BulletTriangleMesh::BulletTriangleMesh(CookedMesh data) : m_Data(std::move(data))
{
    // Bullet keeps pointers to the indices and points instead of copying them, so both live in
    // members and must not be resized while the shape exists.
    m_Indices.assign(m_Data.indices.begin(), m_Data.indices.end());
    // With a double btScalar this would compare 12 with 24 bytes and stop the build.
    static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "points are read in place");
    // Twelve indices give 4 triangles, each 3 ints apart.
    m_Array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m_Indices.size() / 3), m_Indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m_Data.points.size()), reinterpret_cast<btScalar*>(m_Data.points.data()),
        static_cast<int>(sizeof(Vec3)));
    // The constructor builds the BVH here, so the array must already be filled; true selects
    // quantized bounds.
    m_Shape = std::make_unique<btBvhTriangleMeshShape>(m_Array.get(), true);
}

BulletTriangleMesh::~BulletTriangleMesh()
{
    // The shape holds a raw pointer to the array, so it goes first.
    m_Shape.reset();
    m_Array.reset();
}

BulletConvexMesh::BulletConvexMesh(const CookedMesh& data)
{
    btConvexHullComputer hull;
    // The two zeros are the shrink amount and its clamp: the hull keeps its full size.
    hull.compute(reinterpret_cast<const float*>(data.points.data()), static_cast<int>(sizeof(Vec3)),
                 static_cast<int>(data.points.size()), 0.0f, 0.0f);
    for (int i = 0; i < hull.vertices.size(); ++i)
        m_HullPoints.push_back(hull.vertices[i]);
    // Flat or single-point clouds make no hull; their points stand for it.
    if (m_HullPoints.empty())
        for (const Vec3& p : data.points)
            m_HullPoints.push_back(ToBt(p));
    // Faces are polygons; a convex polygon of n edges is n - 2 triangles.
    for (int face = 0; face < hull.faces.size(); ++face)
    {
        // A face stores the index of just one of its edges; the rest are reached by walking round
        // from it.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        const btConvexHullComputer::Edge* edge = first;
        int edges = 0;
        do
        {
            ++edges;
            // The count bound ends the walk even if it never returns to the first edge.
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && edges <= hull.edges.size());
        // A cube's six 4-edged faces add 2 each, 12 in all. Clamping keeps a face of under two
        // edges from wrapping to a huge unsigned count.
        m_TriangleCount += static_cast<uint32_t>(std::max(edges - 2, 0));
    }
}

namespace
{
template <class Mesh, class Base>
void ReleaseMesh(BulletPhysicsSDK& sdk, Base& mesh, std::vector<std::unique_ptr<Mesh>>& meshes, const char* what)
{
    // Matched by address; a mesh this SDK doesn't own is ignored without a report.
    auto found = std::find_if(meshes.begin(), meshes.end(), [&](const std::unique_ptr<Mesh>& m) { return m.get() == &mesh; });
    if (found == meshes.end())
        return;
    if ((*found)->getReferenceCount() != 0)
    {
        sdk.ReportError(kErrorInvalidOperation, what);
        return;
    }
    // Destroys the mesh, so the caller's reference dangles from here on.
    meshes.erase(found);
}
}

TriangleMesh* BulletPhysicsSDK::createTriangleMesh(Stream& stream)
{
    CookedMesh data;
    if (!ReadCookedMesh(stream, kCookedTriangleMesh, data))
    {
        ReportError(kErrorInvalidParameter, "createTriangleMesh: the stream holds no cooked triangle mesh");
        return nullptr;
    }
    m_TriangleMeshes.push_back(std::make_unique<BulletTriangleMesh>(std::move(data)));
    // Stays valid as the list grows, since only the owning pointers move.
    return m_TriangleMeshes.back().get();
}

void BulletPhysicsSDK::releaseTriangleMesh(TriangleMesh& mesh)
{
    ReleaseMesh(*this, mesh, m_TriangleMeshes, "releaseTriangleMesh: the mesh is still used by shapes");
}

ConvexMesh* BulletPhysicsSDK::createConvexMesh(Stream& stream)
{
    CookedMesh data;
    if (!ReadCookedMesh(stream, kCookedConvexMesh, data))
    {
        ReportError(kErrorInvalidParameter, "createConvexMesh: the stream holds no cooked convex mesh");
        return nullptr;
    }
    // Only hull points and a triangle count are kept; the cooked data ends with this call.
    m_ConvexMeshes.push_back(std::make_unique<BulletConvexMesh>(data));
    return m_ConvexMeshes.back().get();
}

void BulletPhysicsSDK::releaseConvexMesh(ConvexMesh& mesh)
{
    ReleaseMesh(*this, mesh, m_ConvexMeshes, "releaseConvexMesh: the mesh is still used by shapes");
}

ClothMesh* BulletPhysicsSDK::createClothMesh(Stream& stream)
{
    CookedMesh data;
    if (!ReadCookedMesh(stream, kCookedClothMesh, data))
    {
        ReportError(kErrorInvalidParameter, "createClothMesh: the stream holds no cooked cloth mesh");
        return nullptr;
    }
    m_ClothMeshes.push_back(std::make_unique<BulletClothMesh>(std::move(data)));
    return m_ClothMeshes.back().get();
}

void BulletPhysicsSDK::releaseClothMesh(ClothMesh& mesh)
{
    ReleaseMesh(*this, mesh, m_ClothMeshes, "releaseClothMesh: the mesh is still used by cloths");
}

bool BulletCooking::cookClothMesh(const ClothMeshDesc& desc, Stream& stream)
{
    return WriteCookedClothMesh(desc, stream, m_Output);
}

bool BulletCooking::cookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    return WriteCookedTriangleMesh(desc, stream, m_Output);
}

bool BulletCooking::cookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    return WriteCookedConvexMesh(desc, stream, m_Output);
}

Cooking* CreateBulletCooking(UserAllocator*, UserOutputStream* output)
{
    // Freed by release(), which deletes the object itself.
    return new BulletCooking(output);
}
}
