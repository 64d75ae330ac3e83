/*
 * Builds the mesh by cooking a fixed two-triangle description into a memory stream and creating it
 * from those bytes.
 */
#include "TestSupport/Physics3D/SquareMesh.h"

#include <cstdint>

#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "TestSupport/Physics3D/ByteStream.h"

namespace physics3d
{
TriangleMesh* CreateSquareMesh(PhysicsSDK& sdk, Cooking& cooking, float size)
{
    const float h = size * 0.5f;
    const float points[4][3] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    // This order makes both normals point to +y: for 0, 2, 1 the edges (2h, 0, 2h) and (2h, 0, 0)
    // cross to (0, 4h², 0).
    const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
    TriangleMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    // Three 16-bit indices per triangle.
    desc.triangleStrideBytes = 6;
    desc.points = points;
    desc.triangles = indices;
    desc.flags = kMesh16BitIndices;
    ByteStream stream;
    if (!cooking.cookTriangleMesh(desc, stream))
        return nullptr;
    // No Rewind is needed, as cooking only appended and reading starts at byte 0.
    return sdk.createTriangleMesh(stream);
}
}
