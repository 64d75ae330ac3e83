// The physics module's part in meshes: collision data cooked into streams
// and collision meshes made from them.

#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/TransformType.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsModule.h"

namespace physicsmodulecooking_detail
{
constexpr float kConvexEdgeThreshold = 0.001f;
}

using namespace physicsmodulecooking_detail;

// Returns false when there is no cooking interface, when the mesh yields no collision data or when
// the kit's cooking fails. The descriptors below only point into the local vectors, so these must
// stay alive and unchanged until the cook call returns.
bool PhysicsModule::CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform, int transformKind,
                             MemoryStream& stream)
{
    physics3d::Cooking* cooking = GetPhysicsCooking();
    if (cooking == nullptr)
        return false;
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, weldMap;
    if (!ExtractCollisionData(mesh, positions, indices, weldMap))
        return false;
    // The transform is baked into the extracted positions. For kNoScaleTransform the matrix is not
    // read at all, which is why CookToNewStream can pass a default one.
    if (transformKind != kNoScaleTransform)
        for (Vector3f& position : positions)
            position = transform.MultiplyPoint3(position);
    // The kit wants at least two triangles: one is given twice.
    if (indices.size() == 3)
        indices.insert(indices.end(), {indices[0], indices[1], indices[2]});

    // The convex descriptor gets the points alone and the kit computes the hull, so neither the
    // triangle list nor the mirroring flag plays a part on this path.
    if (convex)
    {
        physics3d::ConvexMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(positions.size());
        desc.pointStrideBytes = sizeof(Vector3f);
        desc.points = positions.data();
        desc.flags = physics3d::kConvexComputeConvex;
        return cooking->cookConvexMesh(desc, stream);
    }
    physics3d::TriangleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(positions.size());
    // Three indices make a triangle: 36 indices give 12, and a lone triangle, doubled above to 6
    // indices, gives 2.
    desc.numTriangles = static_cast<uint32_t>(indices.size() / 3);
    desc.pointStrideBytes = sizeof(Vector3f);
    // Three 16-bit indices make a stride of 6 bytes. This, the kMesh16BitIndices flag and the
    // element type of the index vector have to change together.
    desc.triangleStrideBytes = 3 * sizeof(uint16_t);
    desc.points = positions.data();
    desc.triangles = indices.data();
    desc.flags = physics3d::kMesh16BitIndices;
    // A mirroring transform turns the triangles inside out.
    if (transformKind & kOddNegativeScaleTransform)
        desc.flags |= physics3d::kMeshFlipNormals;
    desc.heightFieldVerticalAxis = physics3d::kNotHeightField;
    desc.heightFieldVerticalExtent = 0.0f;
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    return cooking->cookTriangleMesh(desc, stream);
}

physics3d::CollisionMesh* PhysicsModule::CreateKitMesh(const Mesh& mesh, bool convex, const Matrix4x4f& transform,
                                                       int transformKind)
{
    // Checked first so that no mesh is cooked when nothing could be built from it.
    if (GetPhysicsSDK() == nullptr)
        return nullptr;
    // The stream starts empty, is filled by CookMesh and then read by CreateKitMeshFromStream; it
    // ends with this call.
    MemoryStream stream(nullptr, 0);
    if (!CookMesh(mesh, convex, transform, transformKind, stream))
        return nullptr;
    return CreateKitMeshFromStream(convex, stream);
}

MemoryStream* PhysicsModule::CookToNewStream(const Mesh& mesh, bool convex)
{
    MemoryStream* stream = new MemoryStream(nullptr, 0);
    CookMesh(mesh, convex, Matrix4x4f(), kNoScaleTransform, *stream);
    return stream;
}

void PhysicsModule::DeleteStream(MemoryStream* stream)
{
    // Pairs with the new in CookToNewStream; a null stream is allowed.
    delete stream;
}

physics3d::CollisionMesh* PhysicsModule::CreateKitMeshFromStream(bool convex, MemoryStream& stream)
{
    physics3d::PhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // The flag must match the one the stream was cooked with, since the kind of data is not
    // checked here.
    if (convex)
        return sdk->createConvexMesh(stream);
    return sdk->createTriangleMesh(stream);
}

void PhysicsModule::ReleaseTriangleMesh(physics3d::CollisionMesh* mesh)
{
    // The cast is unchecked, so the mesh must really be a triangle mesh. A null mesh or a missing
    // SDK makes this do nothing.
    if (physics3d::PhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseTriangleMesh(*static_cast<physics3d::TriangleMesh*>(mesh));
}

void PhysicsModule::ReleaseConvexMesh(physics3d::CollisionMesh* mesh)
{
    // The same rule as for triangle meshes, with the cast relying on a mesh that was created as
    // convex.
    if (physics3d::PhysicsSDK* sdk = GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->releaseConvexMesh(*static_cast<physics3d::ConvexMesh*>(mesh));
}
