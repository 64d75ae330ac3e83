#pragma once
// The stored forms of the tile library, little-endian and without padding between sections:
// a tile block ("DNAV", version 13) is a header followed by its vertices, polygons, links,
// detail sub-meshes, detail vertices, detail triangles, bounds tree and off-mesh connections;
// a tile set ("MSET", version 1) is a set header followed by (reference, size, block) entries.
// The tile mesh uses a block in place: these records are the block's own bytes.

#include <cstdint>

// Read as a little-endian word: the file holds the bytes "VAND" and "TESM".
inline constexpr uint32_t kTileMagic = 0x444E4156u;
inline constexpr uint32_t kTileVersion = 13;
inline constexpr uint32_t kTileSetMagic = 0x4D534554u;
inline constexpr uint32_t kTileSetVersion = 1;

inline constexpr int kMaxPolygonVertices = 6;
// A list end, an empty free list and a polygon without links.
inline constexpr uint32_t kNullLink = 0xFFFFFFFFu;
// A link side or connection side that names the tile itself.
inline constexpr uint8_t kSameTile = 255;
// A link edge that belongs to no edge (a connection's back link).
inline constexpr uint8_t kNoEdge = 255;

// Neighbour codes of polygon edges: 0 a wall, 1..0x7FFF polygon (code - 1) of the tile,
// kBorderEdge | direction an edge toward the tile in that direction.
inline constexpr uint16_t kBorderEdge = 0x8000;

// Header flag: surface heights come from the height source or the polygon's vertex fan, not
// from detail triangles.
inline constexpr uint8_t kTileUsesHeightMesh = 1;
// Connection flag: agents may also travel from end to start.
inline constexpr uint8_t kConnectionBidirectional = 1;

enum dtPolygonType
{
    kPolygonGround = 0,
    kPolygonOffMeshConnection = 1,
};

struct NavMeshTileHeader
{
    uint32_t magic;
    uint32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t reserved;
    int32_t polygonCount;
    int32_t vertexCount;
    int32_t linkCapacity;
    int32_t detailSubMeshCount;
    int32_t detailVertexCount;
    int32_t detailTriangleCount;
    // 0: the tile has no bounds tree.
    int32_t boundsNodeCount;
    int32_t connectionCount;
    // Connection i is polygon firstConnectionPolygon + i.
    int32_t firstConnectionPolygon;
    uint8_t flags;
    uint8_t padding[3];
    float agentHeight;
    float agentRadius;
    float maxClimb;
    float boundsMin[3];
    float boundsMax[3];
    // Quantised bounds-tree units per world unit.
    float quantFactor;
};

struct dtTilePolygon
{
    uint32_t firstLink;
    uint16_t vertices[kMaxPolygonVertices];
    // Edge j runs from vertex j to vertex j + 1 (the last one closes to vertex 0).
    uint16_t neighbours[kMaxPolygonVertices];
    uint32_t flags;
    uint8_t vertexCount;
    // Bits 0-5 the area, bits 6-7 the type (dtPolygonType).
    uint8_t areaAndType;
    uint8_t padding[2];

    uint8_t area() const { return areaAndType & 0x3F; }
    uint8_t type() const { return areaAndType >> 6; }
    void setArea(uint8_t area) { areaAndType = uint8_t((areaAndType & 0xC0) | (area & 0x3F)); }
    void setType(uint8_t type) { areaAndType = uint8_t((areaAndType & 0x3F) | (type << 6)); }
};

struct dtPolygonLink
{
    uint32_t ref;
    uint32_t next;
    // The owning polygon's edge; for connection links 0 or 1 = which end; kNoEdge.
    uint8_t edge;
    // Direction of the neighbouring tile, kSameTile inside the tile.
    uint8_t side;
    // Portal range on the edge, 0..255 = 0..1 (border links only).
    uint8_t portalStart;
    uint8_t portalEnd;
};

struct dtDetailSubMesh
{
    uint32_t vertexBase;
    uint32_t triangleBase;
    uint16_t vertexCount;
    uint16_t triangleCount;
};

// Three corner indices and one word that is not read. An index below the polygon's vertex count
// names the polygon's own vertex; a larger one detail vertex (vertexBase + index - vertex count).
inline constexpr int kDetailTriangleStride = 4;

struct dtBoundsNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    // >= 0: a leaf holding that polygon; < 0: an inner node spanning -index nodes.
    int32_t index;
};

struct dtTileOffMeshConnection
{
    float start[3];
    float end[3];
    float radius;
    // -1: the area cost applies.
    float costOverride;
    uint16_t polygon;
    uint8_t flags;
    // Direction of the tile that holds the end point; kSameTile.
    uint8_t side;
    uint32_t userId;
};

struct dtTileMeshParams
{
    float origin[3];
    float tileWidth;
    float tileDepth;
    int32_t maxTiles;
    int32_t maxPolygons;
};

struct NavMeshTileSetHeader
{
    uint32_t magic;
    uint32_t version;
    int32_t tileCount;
    dtTileMeshParams params;
};

// Each tile-set entry: tile reference, block size, then that many bytes.
inline constexpr int kTileSetEntryHeaderSize = 8;

static_assert(sizeof(NavMeshTileHeader) == 104, "stored layout");
static_assert(sizeof(dtTilePolygon) == 36, "stored layout");
static_assert(sizeof(dtPolygonLink) == 12, "stored layout");
static_assert(sizeof(dtDetailSubMesh) == 12, "stored layout");
static_assert(sizeof(dtBoundsNode) == 16, "stored layout");
static_assert(sizeof(dtTileOffMeshConnection) == 40, "stored layout");
static_assert(sizeof(dtTileMeshParams) == 28, "stored layout");
static_assert(sizeof(NavMeshTileSetHeader) == 40, "stored layout");

// The opposite of direction d (0..7).
inline int dtOppositeDirection(int direction)
{
    return (direction + 4) & 7;
}
