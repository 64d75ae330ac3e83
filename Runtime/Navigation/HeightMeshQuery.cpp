/*
 * Produces a ground height from two candidates, the polygon's detail triangles and the listed
 * terrains, and keeps the one vertically nearer the probe. getHeight lifts the point by m_Offset
 * and gives the same probe to both searches. Before Init the heightmap list is null and the offset
 * zero, so terrains yield nothing. The list is read at query time through a borrowed pointer, so
 * it must outlive its use here.
 */
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <cmath>
#include <limits>

#include "Runtime/Navigation/NavMeshTerrainSource.h"
#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"
#include "Runtime/Objects/Object.h"

HeightMeshQuery::HeightMeshQuery() : m_TerrainSource(&GetModuleTerrainSource()) {}

void HeightMeshQuery::Init(const std::vector<HeightmapData>* heightmaps, float offset)
{
    m_Heightmaps = heightmaps;
    m_Offset = offset;
}

bool HeightMeshQuery::GetMeshHeight(const dtMeshTile& tile, const dtTilePolygon& polygon, const float* probe,
                                    float& height) const
{
    // The index comes from pointer subtraction, so the polygon must be an element of this tile's
    // own array, not a copy. A polygon past the detail sub-mesh count has no candidate.
    const int polygonIndex = int(&polygon - tile.polygons);
    if (polygonIndex < 0 || polygonIndex >= tile.header->detailSubMeshCount)
        return false;
    const dtDetailSubMesh& subMesh = tile.detailSubMeshes[polygonIndex];
    float best = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int t = 0; t < subMesh.triangleCount; ++t)
    {
        const uint16_t* triangle = &tile.detailTriangles[(size_t(subMesh.triangleBase) + t) * kDetailTriangleStride];
        const float* corners[3];
        for (int k = 0; k < 3; ++k)
        {
            // Indices below the polygon's vertex count name its own corners, the rest its detail
            // vertices. With 4 corners and a vertexBase of 10, index 2 is corner 2 and index 6 is
            // detail vertex 12.
            if (triangle[k] < polygon.vertexCount)
                corners[k] = &tile.vertices[polygon.vertices[triangle[k]] * 3];
            else
                corners[k] = &tile.detailVertices[(subMesh.vertexBase + triangle[k] - polygon.vertexCount) * 3];
        }
        float h = 0.0f;
        if (heightOverTriangle(probe, corners[0], corners[1], corners[2], h) &&
            std::fabs(probe[1] - h) < std::fabs(probe[1] - best))
        {
            best = h;
            found = true;
        }
    }
    // Without a hit this writes infinity, so callers must test the result before using the height.
    height = best;
    return found;
}

bool HeightMeshQuery::GetTerrainHeight(const float* probe, float& height) const
{
    if (m_Heightmaps == nullptr || m_TerrainSource == nullptr || !m_TerrainSource->Available() ||
        m_Heightmaps->empty())
        return false;
    const Vector3f point(probe[0], probe[1], probe[2]);
    bool found = false;
    float bestDistance = 0.0f;
    for (const HeightmapData& heightmap : *m_Heightmaps)
    {
        Object* terrainData = InstanceIDToObjectThreadSafe(heightmap.terrainData);
        if (terrainData == nullptr)
            continue;
        float h = 0.0f;
        if (!m_TerrainSource->SampleHeight(terrainData, heightmap.position, point, h))
            continue;
        const float distance = std::fabs(h - probe[1]);
        if (!found || distance < bestDistance)
        {
            found = true;
            bestDistance = distance;
            height = h;
        }
    }
    return found;
}

dtQueryStatus HeightMeshQuery::getHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* position,
                                         float* height) const
{
    const float probe[3] = {position[0], position[1] + m_Offset, position[2]};
    float meshHeight = 0.0f, terrainHeight = 0.0f;
    const bool hasMesh = tile != nullptr && polygon != nullptr && GetMeshHeight(*tile, *polygon, probe, meshHeight);
    const bool hasTerrain = GetTerrainHeight(probe, terrainHeight);
    // The point's own height is the fallback, written even when the status is a failure.
    float answer = position[1];
    dtQueryStatus status = kStatusSucceeded;
    // On a tie the terrain wins. With a probe at 1.5, a mesh at 1.2 and a terrain at 1.7, the
    // answer is 1.7.
    if (hasMesh && hasTerrain)
        answer = std::fabs(probe[1] - meshHeight) < std::fabs(probe[1] - terrainHeight) ? meshHeight : terrainHeight;
    else if (hasMesh)
        answer = meshHeight;
    else if (hasTerrain)
        answer = terrainHeight;
    else
        status = kStatusFailed;
    if (height != nullptr)
        *height = answer;
    return status;
}
