/*
 * Triangulates the outlines with libtess2 into whole-number vertices and three indices per
 * triangle. Each path goes in as one contour, and the corners that come back are merged by
 * position into one vertex list. Rounding comes last, so merging compares the positions the
 * tessellator produced. With no paths, the caller's vectors are left as they were.
 */
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Sprites/OutlineCollinearPoints.h"
#include "Runtime/Sprites/OutlineGenerator.h"
#include "Runtime/Tess2/Tess2.h"

#include <cmath>

namespace tightmesh_detail
{
const float kSameVertexDistance = 1e-5f;

bool IsCompleteTriangle(const TESSindex* triangle, int vertexCount)
{
    // libtess2 marks unused slots with TESS_UNDEF, which falls outside the valid range.
    for (int k = 0; k < 3; ++k)
        if (triangle[k] < 0 || triangle[k] >= vertexCount)
            return false;
    return true;
}

// Index of an earlier vertex within 1e-5 in both coordinates, or -1.
int FindSharedVertex(const std::vector<Vector2f>& vertices, float x, float y)
{
    for (size_t j = 0; j < vertices.size(); ++j)
        if (std::fabs(vertices[j].x - x) <= kSameVertexDistance && std::fabs(vertices[j].y - y) <= kSameVertexDistance)
            return int(j);
    return -1;
}
}

void OutlineGenerator::BuildTightMesh(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const
{
    using namespace tightmesh_detail;
    if (m_Paths.empty())
        return;
    vertices.clear();
    indices.clear();

    TESStesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return;
    // Outer paths run with positive and holes with negative signed area, so the
    // non-zero rule fills the opaque regions and leaves the holes empty.
    for (const OutlinePath& path : m_Paths)
    {
        // Works on a copy because the path is const here and keeps its collinear points. libtess2
        // copies the coordinates while adding a contour, so the copy may go out of scope.
        std::vector<OutlinePoint> contour = path.points;
        RemoveNearlyCollinearPoints(contour);
        if (!contour.empty())
            tessAddContour(tess, 2, contour.data(), int(sizeof(OutlinePoint)), int(contour.size()));
    }
    tessTesselate(tess, TESS_WINDING_NONZERO, TESS_POLYGONS, 3, 2, nullptr);

    const TESSreal* tessVertices = tessGetVertices(tess);
    const TESSindex* elements = tessGetElements(tess);
    const int vertexCount = tessGetVertexCount(tess);
    const int triangleCount = tessGetElementCount(tess);
    for (int i = 0; i < triangleCount; ++i)
    {
        const TESSindex* triangle = elements + 3 * i;
        if (!IsCompleteTriangle(triangle, vertexCount))
            continue;
        for (int k = 0; k < 3; ++k)
        {
            // Coordinates are stored in pairs: index 3 reads entries 6 and 7.
            const float x = tessVertices[2 * triangle[k]], y = tessVertices[2 * triangle[k] + 1];
            const int shared = FindSharedVertex(vertices, x, y);
            if (shared >= 0)
                indices.push_back(shared);
            else
            {
                indices.push_back(int32_t(vertices.size()));
                vertices.push_back(Vector2f(x, y));
            }
        }
    }
    // Halves round up: 2.5 becomes 3 and -2.5 becomes -2.
    for (Vector2f& v : vertices)
        v = Vector2f(std::floor(v.x + 0.5f), std::floor(v.y + 0.5f));
    // The vertex and element arrays belong to tess, so it must outlive the loops that read them.
    tessDeleteTess(tess);
}
