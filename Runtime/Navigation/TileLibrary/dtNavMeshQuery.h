#pragma once
// The object through which everything that moves on a mesh asks its questions: nearest polygons,
// closest points and surface heights; the sliced A* path search over polygons and run-time
// connections; and the surface queries an agent asks while it follows a corridor (string
// pulling, sliding, rays, neighbourhoods, walls). One thread at a time per query object.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

class dtNavMesh;
class dtHeightQuery;
class dtSearchNodePool;
class dtSearchOpenList;
struct dtMeshTile;
struct dtTilePolygon;
struct dtPolygonLink;
struct dtQueryFilter;
struct dtSearchNode;

// Corner flags of pullStringPath.
inline constexpr uint8_t kCornerStart = 1;
inline constexpr uint8_t kCornerEnd = 2;
inline constexpr uint8_t kCornerOffMeshConnection = 4;

inline constexpr int kSmallNodePoolCapacity = 64;
inline constexpr int kSmallNodePoolBuckets = 32;
inline constexpr int kMaxBreadthFirstQueue = 48;
inline constexpr int kMaxEdgeIntervals = 16;

// What pullStringPath with the smaller capacity (2 or more, below the pull's own) would have
// returned, noted while the pull runs: that pull's corners are this pull's first count - 1
// corners followed by last.
struct dtPullPrefix
{
    int capacity;
    int count;
    float last[3];
    uint8_t lastFlags;
    dtPolyRef lastRef;
    dtQueryStatus status;
};

// The portals of a path that string pulls found, kept for the next pull over the same path (whose
// start may have moved on a few polygons): a portal depends only on its two polygons and the mesh,
// so one found for the same pair on an unchanged mesh is the one the pull would find again.
struct dtPortalMemo
{
    static constexpr int kCapacity = 64;
    const dtNavMesh* mesh;
    uint32_t meshChanges;
    uint32_t tileChanges;
    int32_t count;
    dtPolyRef from[kCapacity];
    dtPolyRef to[kCapacity];
    float left[kCapacity * 3];
    float right[kCapacity * 3];
    uint8_t toType[kCapacity];
};

// A polygon of a path resolved for portalBetweenPolys; polygon is null for a run-time connection.
struct dtPortalEnd
{
    const dtMeshTile* tile;
    const dtTilePolygon* polygon;
    uint8_t type;
};

// An interval of an edge, in 1/255 steps, and the neighbour beyond it (0 for a wall).
struct dtEdgeInterval
{
    dtPolyRef ref;
    int16_t start;
    int16_t end;
};

class dtNavMeshQuery
{
public:
    dtNavMeshQuery();
    ~dtNavMeshQuery();
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    // Binds the mesh and makes the pools; capacity 0 (no path search) or 4 to 65535 search nodes.
    dtQueryStatus attach(const dtNavMesh* mesh, int nodeCapacity);
    const dtNavMesh* mesh() const { return m_Mesh; }
    // Not owned; null uses the tiles' own detail.
    void setHeightSource(const dtHeightQuery* source) { m_HeightSource = source; }
    const dtHeightQuery* heightSource() const { return m_HeightSource; }

    // Point queries.
    dtQueryStatus findNearestPoly(const float* centre, const float* halfExtents, const dtQueryFilter& filter,
                                  dtPolyRef* nearestRef, float* nearestPoint) const;
    dtQueryStatus clampToPolygon(dtPolyRef ref, const float* point, float* closest) const;
    void clampToGroundPolygon(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                              float* closest) const;
    dtQueryStatus nearestBoundaryPoint(dtPolyRef ref, const float* point, float* closest) const;
    dtQueryStatus polygonHeight(dtPolyRef ref, const float* point, float* height) const;
    dtQueryStatus surfaceHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                float* height) const;
    dtQueryStatus detailHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                               float* height) const;
    dtQueryStatus fanHeight(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                            float* height) const;

    // The sliced path search.
    dtQueryStatus beginPathSearch(dtPolyRef startRef, dtPolyRef endRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter* filter);
    dtQueryStatus stepPathSearch(int maxIterations, int* doneIterations);
    dtQueryStatus finishPathSearch(dtPolyRef* path, int* pathCount, int capacity);
    dtQueryStatus finishPartialPathSearch(const dtPolyRef* existing, int existingCount, dtPolyRef* path,
                                          int* pathCount, int capacity);
    bool passesFilter(dtPolyRef ref, const dtQueryFilter& filter) const;
    float traversalCostOf(dtPolyRef ref, const dtQueryFilter& filter) const;
    dtQueryStatus portalBetween(dtPolyRef from, dtPolyRef to, float* left, float* right, uint8_t* fromType,
                                uint8_t* toType) const;
    // False when ref is neither a polygon nor a connection of a loaded tile.
    bool resolvePortalEnd(dtPolyRef ref, dtPortalEnd& end) const;
    dtQueryStatus portalBetweenPolys(dtPolyRef from, const dtTilePolygon* fromPolygon, const dtMeshTile* fromTile,
                                     dtPolyRef to, const dtTilePolygon* toPolygon, const dtMeshTile* toTile,
                                     float* left, float* right) const;
    dtQueryStatus searchStatus() const { return m_Search.status; }
    // The nodes of the running search (for tests and diagnostics).
    const dtSearchNodePool* searchNodePool() const { return m_MainPool; }

    // Surface queries.
    dtQueryStatus pullStringPath(const float* startPos, const float* endPos, const dtPolyRef* path, int pathCount,
                                 float* corners, uint8_t* cornerFlags, dtPolyRef* cornerRefs, int* cornerCount,
                                 int capacity, dtPullPrefix* prefix = nullptr, dtPortalMemo* memo = nullptr) const;
    dtQueryStatus slideAlongSurface(dtPolyRef startRef, const float* startPos, const float* targetPos,
                                    const dtQueryFilter& filter, float* resultPos, dtPolyRef* visited,
                                    int* visitedCount, int capacity) const;
    dtQueryStatus traceCostRay(dtPolyRef startRef, const float* startPos, const float* endPos,
                               const dtQueryFilter& filter, float* fraction, float* hitNormal, uint32_t* polygonFlags,
                               float* cost, float* height) const;
    dtQueryStatus castRay(dtPolyRef startRef, const float* startPos, const float* endPos, const dtQueryFilter& filter,
                          float* fraction, float* hitPos, float* hitNormal, dtPolyRef* visited, int* visitedCount,
                          int capacity) const;
    dtQueryStatus gatherLocalPolygons(dtPolyRef startRef, const float* centre, const dtQueryFilter& filter,
                                      dtPolyRef* refs, dtPolyRef* parentRefs, int* count, int capacity,
                                      float radius) const;
    dtQueryStatus polygonWallSegments(dtPolyRef ref, const dtQueryFilter& filter, float* segments,
                                      dtPolyRef* segmentRefs, int* count, int capacity) const;

private:
    struct SearchState
    {
        dtQueryStatus status = 0;
        dtSearchNode* bestNode = nullptr;
        float bestHeuristic = 0.0f;
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        float startPos[3] = {0, 0, 0};
        float endPos[3] = {0, 0, 0};
        const dtQueryFilter* filter = nullptr;
    };

    // The node being expanded, resolved once for all its neighbours: tile and polygon are null for a
    // run-time connection.
    struct ExpandedNode
    {
        dtSearchNode* node;
        dtPolyRef ref;
        const dtMeshTile* tile;
        const dtTilePolygon* polygon;
        float traversalCost;
    };

    void release();
    float traversalCostOfPolygon(dtPolyRef ref, const dtTilePolygon& polygon, const dtQueryFilter& filter) const;
    bool isLiveParent(dtPolyRef ref) const;
    void prefetchNeighbours(const dtMeshTile& tile, const dtTilePolygon& polygon) const;
    void prefetchLinksOf(dtPolyRef ref) const;
    void prefetchDetailOf(const dtMeshTile& tile, const dtTilePolygon& polygon) const;
    void relaxNeighbour(const dtPolygonLink& link, dtPolyRef parentRef, const ExpandedNode& current);
    float heuristicTo(dtPolyRef ref) const;
    // clampToPolygon of a reference already resolved to its tile and polygon.
    void clampToResolvedPolygon(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                float* closest) const;
    int copyPathFrom(dtSearchNode* last, dtPolyRef* path, int capacity, bool& full) const;

    const dtNavMesh* m_Mesh = nullptr;
    const dtHeightQuery* m_HeightSource = nullptr;
    SearchState m_Search;
    // The small pool serves the breadth-first surface queries, which are const to their callers.
    mutable dtSearchNodePool* m_SmallPool = nullptr;
    dtSearchNodePool* m_MainPool = nullptr;
    dtSearchOpenList* m_OpenList = nullptr;
    // Per main-pool node, its heuristic, computed when the node is first reached: it depends only
    // on the node's polygon and the search's end.
    float* m_NodeHeuristics = nullptr;
};

// A query bound to mesh with that many search nodes, or null when a pool could not be made.
dtNavMeshQuery* dtCreateNavMeshQuery(const dtNavMesh* mesh, int nodeCapacity);
void dtDestroyNavMeshQuery(dtNavMeshQuery* query);

// Inserts an interval before the first whose start is at or after the new end; nothing when 16
// are held.
void insertEdgeInterval(dtEdgeInterval* intervals, int& count, int start, int end, dtPolyRef ref);
