#pragma once
// The tile mesh's records: one tile slot, one run-time off-mesh connection, and each slot's
// record of run-time links.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavMeshTileFormat.h"
#include "Runtime/Navigation/TileLibrary/NavStatus.h"
#include "Runtime/Navigation/TileLibrary/dtSlotPool.h"

// Tile flag: the mesh frees the block when the tile is erased or the mesh destroyed.
inline constexpr int kTileOwnsData = 1;

struct dtMeshTile
{
    uint32_t salt = 1;
    // Head of the block's free links, kNullLink when none is left.
    uint32_t linkFreeList = kNullLink;
    NavMeshTileHeader* header = nullptr;
    dtTilePolygon* polygons = nullptr;
    float* vertices = nullptr;
    dtPolygonLink* links = nullptr;
    dtDetailSubMesh* detailSubMeshes = nullptr;
    float* detailVertices = nullptr;
    uint16_t* detailTriangles = nullptr;
    // Null when the tile has no bounds tree.
    dtBoundsNode* boundsTree = nullptr;
    dtTileOffMeshConnection* connections = nullptr;
    uint8_t* data = nullptr;
    int32_t dataSize = 0;
    int32_t flags = 0;
    // The cell's lookup chain while the slot holds a tile, the free list otherwise.
    dtMeshTile* next = nullptr;
};

struct dtDynamicOffMeshConnection
{
    float start[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
    // The start tile's agent radius.
    float radius = 0.0f;
    float costOverride = -1.0f;
    uint16_t reserved0 = 0;
    uint8_t bidirectional = 0;
    // Direction of the end tile from the start tile, kSameTile.
    uint8_t side = kSameTile;
    uint32_t userId = 0;
    // Head of the connection's own links in the slot's link pool (never -1 while in use).
    int32_t firstLink = -1;
    float landedStart[3] = {0, 0, 0};
    float landedEnd[3] = {0, 0, 0};
    uint16_t reserved1 = 0;
    // 1 << area, tested against a filter's include flags.
    uint32_t flags = 0;
    uint8_t area = 0;
    // Active list or free list.
    int32_t next = -1;
    // What the connection's reference carries beyond the tile's polygons: a number the slot does
    // not hand out again soon, so that a stale reference names no later connection.
    uint32_t serial = 0;
};

inline int32_t dtSlotNext(const dtPolygonLink& link)
{
    return int32_t(link.next);
}
inline void dtSetSlotNext(dtPolygonLink& link, int32_t next)
{
    link.next = uint32_t(next);
}
inline int32_t dtSlotNext(const dtDynamicOffMeshConnection& connection)
{
    return connection.next;
}
inline void dtSetSlotNext(dtDynamicOffMeshConnection& connection, int32_t next)
{
    connection.next = next;
}

struct dtTileDynamicLinks
{
    uint32_t polygonCount = 0;
    // Per ground polygon, the head of its run-time links (-1 none).
    int32_t* firstLinks = nullptr;
    dtSlotPool<dtPolygonLink> links;
    dtSlotPool<dtDynamicOffMeshConnection> connections;
    // Connections in use, chained through their next field.
    int32_t activeHead = -1;
    // Next serial to hand out; kept while the slot lives so that references stay distinct.
    uint32_t nextSerial = 0;

    // Frees the pools and the per-polygon array.
    void release();
};
