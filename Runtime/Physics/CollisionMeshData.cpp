/*
 * Gathers a mesh's triangles into one 16-bit index list over all submeshes, refusing unsuitable
 * meshes on the way, and finally welds the vertices.
 */
#include "Runtime/Physics/CollisionMeshData.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/WeldVertices.h"

namespace collisionmeshdata_detail
{
// 16-bit indices address this many vertices.
constexpr uint32_t kMaxCollisionVertices = 65536;
}

using namespace collisionmeshdata_detail;

bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                          std::vector<uint16_t>& weldMap)
{
    // The outputs count only when the result is true: a failure in a later submesh leaves
    // positions and the indices gathered so far unwelded.
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (vertexCount == 0)
        return false;
    if (!mesh.IsReadable())
    {
        ErrorStringObject("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
                          mesh.GetInstanceID());
        return false;
    }
    // Exactly 65536 vertices still pass, as the highest index is 65535; one more would need index
    // 65536, which wraps to 0 in 16 bits.
    if (vertexCount > kMaxCollisionVertices)
    {
        ErrorStringObject("Failed to extract collision data: the mesh has more vertices than 16-bit indices address.",
                          mesh.GetInstanceID());
        return false;
    }
    mesh.GetVertices(positions);
    indices.clear();
    std::vector<uint32_t> triangles;
    for (int submesh = 0; submesh < mesh.GetSubMeshCount(); ++submesh)
    {
        const int topology = mesh.GetSubMesh(submesh).topology;
        if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip)
        {
            ErrorStringObject("Failed to extract collision data: non-triangle mesh.", mesh.GetInstanceID());
            return false;
        }
        // Emptied for each submesh, while indices keeps growing across them.
        triangles.clear();
        mesh.GetTriangles(triangles, submesh);
        for (uint32_t index : triangles)
        {
            // Stored data can break the mesh's own rule; welding must not read past the positions.
            if (index >= positions.size())
            {
                ErrorStringObject("Failed to extract collision data: triangle indices reference missing vertices.",
                                  mesh.GetInstanceID());
                return false;
            }
            indices.push_back(static_cast<uint16_t>(index));
        }
    }
    // Runs once after all submeshes, so equal vertices merge across submesh borders too.
    WeldVertices(positions, indices, weldMap);
    return true;
}
