#pragma once
// The ground height under a point on a polygon, for the mesh queries and the crowd: the nearest
// of the polygon's detail (height-mesh) triangles and the NavMesh's terrains, probed from a little
// above the point. Reads only; safe on several threads at once.

#include <vector>

#include "Runtime/Navigation/HeightmapData.h"
#include "Runtime/Navigation/TileLibrary/dtHeightQuery.h"

class NavMeshTerrainSource;

class HeightMeshQuery : public dtHeightQuery
{
public:
    HeightMeshQuery();

    // Binds the heightmap list (not owned) and the probe's height above the point.
    void Init(const std::vector<HeightmapData>* heightmaps, float offset);
    // The terrain module by default.
    void SetTerrainSource(const NavMeshTerrainSource* source) { m_TerrainSource = source; }

    dtQueryStatus getHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* position,
                            float* height) const override;

    // The candidates: false when there is none.
    bool GetMeshHeight(const dtMeshTile& tile, const dtTilePolygon& polygon, const float* probe, float& height) const;
    bool GetTerrainHeight(const float* probe, float& height) const;

private:
    const std::vector<HeightmapData>* m_Heightmaps = nullptr;
    float m_Offset = 0.0f;
    const NavMeshTerrainSource* m_TerrainSource;
};
