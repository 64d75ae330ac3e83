#pragma once
// The run-time navigation mesh: a fixed number of tile slots holding tile blocks in place, a
// hash lookup from cell to tiles, the links that join polygons inside a tile, across tile borders
// and through off-mesh connections, and the run-time off-mesh connections added while the game
// runs. Each slot's salt advances when its tile is erased, so references into the old tile stop
// resolving. Changed on the main thread only; any number of queries may read it at once.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"

class dtQueryCallback;

inline constexpr int kMaxTilesPerCell = 32;
// The smallest tile width and depth a mesh takes, in metres.
inline constexpr float kSmallestTileSize = 0.01f;
// Direction argument of the linking operations meaning "any side" (tiles of the same cell).
inline constexpr int kNoDirection = -1;

class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    // Sets the grid, slotCount empty slots (salt 1) and the reference fields; tile sizes below
    // kSmallestTileSize or not finite are refused.
    dtQueryStatus configure(const dtTileMeshParams& params, int slotCount);
    // Configures from a tile set and inserts its tiles into their stored slots (copies of the blocks).
    dtQueryStatus loadTileSet(const uint8_t* set, int size);
    // Uses the block in place; wantedRef 0 takes the first free slot, else the slot and salt it names.
    dtQueryStatus insertTile(uint8_t* data, int size, int flags, dtPolyRef wantedRef, dtPolyRef* outRef);
    // An owned block is freed (outputs null and 0); otherwise it goes back to the caller.
    dtQueryStatus eraseTile(dtPolyRef ref, uint8_t** outData, int* outSize);
    // Puts entry slotIndex of the set back into that slot, under the slot's next salt.
    dtQueryStatus reloadTileFromSet(const uint8_t* set, int size, int slotIndex);

    int slotCount() const { return m_SlotCount; }
    int tileCount() const { return m_TileCount; }
    const dtTileMeshParams& params() const { return m_Params; }
    dtMeshTile* tileAt(int index) { return &m_Slots[index]; }
    const dtMeshTile* tileAt(int index) const { return &m_Slots[index]; }
    int slotIndexOf(const dtMeshTile* tile) const { return int(tile - m_Slots); }

    // References.
    dtPolyRef encodePolyRef(uint32_t salt, uint32_t tileIndex, uint32_t polygonIndex) const
    {
        return (salt << (m_PolyBits + m_TileBits)) | (tileIndex << m_PolyBits) | polygonIndex;
    }
    uint32_t decodeSalt(dtPolyRef ref) const { return (ref >> (m_PolyBits + m_TileBits)) & ((1u << m_SaltBits) - 1); }
    uint32_t decodeTile(dtPolyRef ref) const { return (ref >> m_PolyBits) & ((1u << m_TileBits) - 1); }
    uint32_t decodePolygon(dtPolyRef ref) const { return ref & ((1u << m_PolyBits) - 1); }
    int saltBits() const { return m_SaltBits; }
    int tileBits() const { return m_TileBits; }
    int polygonBits() const { return m_PolyBits; }

    dtPolyRef tileRefOf(const dtMeshTile* tile) const;
    // The slot the reference names when its salt matches (even an empty one), else null.
    const dtMeshTile* tileOfRef(dtPolyRef ref) const;
    dtQueryStatus resolvePolyRef(dtPolyRef ref, const dtMeshTile** tile, const dtTilePolygon** polygon) const;
    // For a reference known to be valid.
    void resolvePolyRefUnchecked(dtPolyRef ref, const dtMeshTile** tile, const dtTilePolygon** polygon) const;
    bool isPolyRefValid(dtPolyRef ref) const;

    // Cells.
    void cellOf(const float* point, int& cellX, int& cellY) const;
    const dtMeshTile* tileInCell(int cellX, int cellY, int layer) const;
    // Most recently inserted first.
    int tilesInCell(int cellX, int cellY, const dtMeshTile** tiles, int capacity) const;
    int neighbourTiles(int cellX, int cellY, int direction, const dtMeshTile** tiles, int capacity) const;

    // Polygons in a box.
    void collectTilePolygons(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                             dtQueryCallback* callback) const;
    dtQueryStatus collectPolygons(const float* centre, const float* halfExtents, dtQueryCallback* callback) const;
    void closestPointOnTilePoly(const dtMeshTile* tile, const dtTilePolygon* polygon, const float* point,
                                float* closest) const;
    dtPolyRef findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* halfExtents,
                                    float* nearest) const;

    // Run-time off-mesh connections and connection settings.
    dtPolyRef addDynamicConnection(const float* start, const float* end, uint32_t userId, int bidirectional, int area);
    void removeDynamicConnection(dtPolyRef ref);
    void resetDynamicLinks();
    const dtDynamicOffMeshConnection* dynamicConnectionOf(dtPolyRef ref) const;
    // True for a reference beyond its tile's polygons in an occupied slot with a matching salt;
    // the connection index is -1 when no connection of the slot carries the reference now.
    bool splitDynamicRef(dtPolyRef ref, int& slotIndex, int& connectionIndex) const;
    const dtPolygonLink* firstDynamicLink(const dtMeshTile* tile, dtPolyRef ref) const;
    const dtPolygonLink* nextDynamicLink(const dtMeshTile* tile, const dtPolygonLink* link) const;
    bool hasDynamicLinkTo(dtPolyRef from, dtPolyRef to) const;
    void dropDynamicLinksTo(dtPolyRef polygonRef, dtPolyRef connectionRef);
    void dropDynamicLinksBySide(int slotIndex, int side);
    void detachDynamicLinksAround(int slotIndex);
    dtQueryStatus connectionEndPoints(dtPolyRef previousRef, dtPolyRef connectionRef, float* start, float* end) const;
    dtQueryStatus dynamicConnectionEndPoints(dtPolyRef previousRef, const dtDynamicOffMeshConnection& connection,
                                             int slotIndex, float* start, float* end) const;
    bool tileConnectionOf(dtPolyRef ref, const dtTileOffMeshConnection** connection,
                          const dtTilePolygon** polygon) const;
    int tileConnectionIndexOf(dtPolyRef ref) const;
    dtPolyRef tileConnectionRef(int slotIndex, int connectionIndex) const;
    dtQueryStatus setConnectionActive(dtPolyRef ref, bool open);
    dtQueryStatus setConnectionCost(dtPolyRef ref, float cost);
    dtQueryStatus setConnectionUserId(dtPolyRef ref, uint32_t userId);
    dtQueryStatus connectionUserId(dtPolyRef ref, uint32_t& userId) const;
    // Advanced by every change of connectivity through connections; never 0.
    uint32_t changeCounter() const { return m_ChangeCounter; }
    // Advanced by every tile inserted or erased and by every configuration.
    uint32_t tileChangeCounter() const { return m_TileChangeCounter; }
    const dtTileDynamicLinks* dynamicLinksOf(int slotIndex) const;

    // Linking (used by insertion; public for tests).
    void linkInternalEdges(dtMeshTile* tile);
    void anchorTileConnections(dtMeshTile* tile);
    void linkNeighbourEdges(dtMeshTile* tile, const dtMeshTile* target, int direction);
    int findEdgeOverlaps(const float* edgeStart, const float* edgeEnd, const dtMeshTile* target, int side,
                         dtPolyRef* refs, float* intervals, int capacity) const;
    void linkNeighbourConnections(dtMeshTile* target, dtMeshTile* source, int direction);
    void detachLinksTo(dtMeshTile* tile, const dtMeshTile* target);

private:
    // A cell in the order the box queries visit cells: rows, then columns.
    struct TileCell
    {
        int y, x;
        bool operator<(const TileCell& other) const { return y != other.y ? y < other.y : x < other.x; }
        bool operator==(const TileCell& other) const { return y == other.y && x == other.x; }
    };

    dtQueryStatus collectPolygonsOfTileCells(int minX, int minY, int maxX, int maxY, const float* centre,
                                             const float* halfExtents, dtQueryCallback* callback) const;
    void releaseAll();
    void advanceChangeCounter();
    uint32_t lookupIndex(int cellX, int cellY) const;
    uint32_t takeLink(dtMeshTile* tile);
    void linkWithNeighbours(dtMeshTile* tile);
    void unlinkFromLookup(dtMeshTile* tile);
    void setTileSections(dtMeshTile* tile, uint8_t* data);
    bool prepareDynamicRecord(int slotIndex, int polygonCount);
    dtDynamicOffMeshConnection* mutableDynamicConnectionOf(dtPolyRef ref, int& slotIndex);
    bool takeSerial(dtTileDynamicLinks& record, int slotIndex, uint32_t& serial) const;
    void pushDynamicLink(dtTileDynamicLinks& record, int32_t& head, dtPolyRef ref, uint8_t edge, uint8_t side,
                         int32_t linkIndex);
    dtTilePolygon* mutablePolygonOf(dtPolyRef ref, const dtMeshTile** tile) const;

    dtTileDynamicLinks* m_DynamicLinks = nullptr;
    dtTileMeshParams m_Params{};
    int m_SlotCount = 0;
    int m_LookupSize = 0;
    int m_LookupMask = 0;
    int m_TileCount = 0;
    dtMeshTile** m_Lookup = nullptr;
    dtMeshTile* m_FreeList = nullptr;
    dtMeshTile* m_Slots = nullptr;
    int m_SaltBits = 0;
    int m_TileBits = 0;
    int m_PolyBits = 0;
    uint32_t m_ChangeCounter = 1;
    uint32_t m_TileChangeCounter = 0;
    int m_MinCellX = 0x7FFFFFFF;
    int m_MinCellY = 0x7FFFFFFF;
    int m_MaxCellX = -2147483647 - 1;
    int m_MaxCellY = -2147483647 - 1;
};

// Inline: every step of a search resolves each neighbour.
inline dtQueryStatus dtNavMesh::resolvePolyRef(dtPolyRef ref, const dtMeshTile** tile, const dtTilePolygon** polygon) const
{
    if (ref == 0)
        return kStatusFailed;
    if (m_SlotCount == 0)
        return kStatusFailed | kDetailBadArgument;
    const uint32_t tileIndex = decodeTile(ref);
    const uint32_t polygonIndex = decodePolygon(ref);
    if (tileIndex >= uint32_t(m_SlotCount))
        return kStatusFailed | kDetailBadArgument;
    const dtMeshTile& slot = m_Slots[tileIndex];
    if (slot.salt != decodeSalt(ref) || slot.header == nullptr ||
        polygonIndex >= uint32_t(slot.header->polygonCount))
        return kStatusFailed | kDetailBadArgument;
    *tile = &slot;
    *polygon = &slot.polygons[polygonIndex];
    return kStatusSucceeded;
}

// Copies the polygon's vertex positions (at most 6) into vertices; the vertex count.
int dtPolygonVertices(const dtMeshTile* tile, const dtTilePolygon* polygon, float* vertices);

// A new, empty mesh in navigation memory (null without memory).
dtNavMesh* dtCreateNavMesh();
void dtDestroyNavMesh(dtNavMesh* mesh);

// The reference field widths of a mesh with these maxima; false when the salt would get
// fewer than 10 bits.
bool dtReferenceBits(int maxTiles, int maxPolygons, int& tileBits, int& polygonBits, int& saltBits);
