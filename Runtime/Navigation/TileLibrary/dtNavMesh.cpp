/*
 * Stores navigation tiles in a fixed array of slots and keeps them findable by cell and by
 * reference. A reference packs a salt, a slot index and a polygon index, and the salt changes when
 * a slot is emptied, so old references stop matching. configure sizes the slots and must succeed
 * before insertTile can. insertTile takes a slot from the free list, enters it in the cell lookup
 * and links it with its neighbours, and eraseTile undoes this in reverse. A slot's next pointer
 * serves both lists: the free list while it is empty and a lookup bucket while it is in use.
 */
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"

// Splits the 32 bits of a reference. For 3 tiles and 100 polygons, rounding up gives 4 and 128, so
// 2 tile bits, 7 polygon bits and 23 salt bits. The outputs are written even when the result is
// false.
bool dtReferenceBits(int maxTiles, int maxPolygons, int& tileBits, int& polygonBits, int& saltBits)
{
    const uint32_t tiles = maxTiles > 1 ? uint32_t(maxTiles) : 1u;
    const uint32_t polygons = maxPolygons > 1 ? uint32_t(maxPolygons) : 1u;
    // At least one tile bit is kept, even for a single tile.
    tileBits = navMaxi(1, int(navIlog2(navNextPow2(tiles))));
    polygonBits = int(navIlog2(navNextPow2(polygons)));
    saltBits = navMini(31, 32 - tileBits - polygonBits);
    // A split that leaves fewer than 10 salt bits is refused. For example, 4096 tiles take 12 bits
    // and 2048 polygons take 11, which leaves 9.
    return saltBits >= 10;
}

dtNavMesh* dtCreateNavMesh()
{
    // The memory comes from navAllocate and the object is built in place, so it has to be given
    // back through dtDestroyNavMesh and not with delete. The result is null when memory runs out.
    void* memory = navAllocate(sizeof(dtNavMesh));
    return memory != nullptr ? new (memory) dtNavMesh() : nullptr;
}

void dtDestroyNavMesh(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    // The destructor has to be called by hand, because navFree only returns the memory.
    mesh->~dtNavMesh();
    navFree(mesh);
}

void dtTileDynamicLinks::release()
{
    links.destroy();
    connections.destroy();
    navFree(firstLinks);
    firstLinks = nullptr;
    polygonCount = 0;
    activeHead = -1;
}

dtNavMesh::dtNavMesh() = default;

dtNavMesh::~dtNavMesh()
{
    releaseAll();
}

// Returns the mesh to its unconfigured state. It runs from the destructor and at the start of
// configure.
void dtNavMesh::releaseAll()
{
    for (int i = 0; i < m_SlotCount; ++i)
    {
        // Each record holds allocations of its own, which would be lost if the array were freed
        // first.
        if (m_DynamicLinks != nullptr)
            m_DynamicLinks[i].release();
        // Blocks without the ownership flag stay with whoever passed them to insertTile.
        if (m_Slots != nullptr && m_Slots[i].header != nullptr && (m_Slots[i].flags & kTileOwnsData) != 0)
            navFree(m_Slots[i].data);
    }
    navFree(m_DynamicLinks);
    navFree(m_Lookup);
    navFree(m_Slots);
    m_DynamicLinks = nullptr;
    m_Lookup = nullptr;
    m_Slots = nullptr;
    // The free list points into the slot array just freed, so it has to be cleared along with it.
    m_FreeList = nullptr;
    m_SlotCount = 0;
    m_TileCount = 0;
    m_LookupSize = 0;
    m_LookupMask = 0;
    m_TileChangeCounter++;
}

dtQueryStatus dtNavMesh::configure(const dtTileMeshParams& params, int slotCount)
{
    // This comes before any check, so a refused configuration still leaves the mesh empty. The
    // size checks below are written as negated ranges because comparisons with NaN are false,
    // which makes NaN fail them.
    releaseAll();
    // Smaller tiles put the cells of one query in the millions.
    if (!(params.tileWidth >= kSmallestTileSize && params.tileWidth <= kNavFloatMax) ||
        !(params.tileDepth >= kSmallestTileSize && params.tileDepth <= kNavFloatMax))
        return kStatusFailed | kDetailBadArgument;
    m_Params = params;
    // The bit widths are stored even if the call fails from here on. The slot count is still 0
    // then, and insertTile and tileOfRef turn everything away.
    const bool bitsFit = dtReferenceBits(params.maxTiles, params.maxPolygons, m_TileBits, m_PolyBits, m_SaltBits);
    if (!bitsFit)
        return kStatusFailed | kDetailBadArgument;
    // Slots beyond the tile field would share references.
    if (slotCount < 0 || (m_TileBits < 31 && int64_t(slotCount) > (int64_t(1) << m_TileBits)))
        return kStatusFailed | kDetailBadArgument;

    // The bucket count is a power of two so that a hash can be reduced with a mask. It is about a
    // quarter of the slots: 100 slots give 25, rounded up to 32, and fewer than 4 slots share one
    // bucket.
    int lookupSize = 1;
    if (slotCount / 4 > 0)
        lookupSize = int(navNextPow2(uint32_t(slotCount / 4)));
    // Asking for at least one element avoids a zero-byte allocation, whose result could be
    // mistaken for running out of memory.
    m_DynamicLinks = static_cast<dtTileDynamicLinks*>(navAllocate(sizeof(dtTileDynamicLinks) * size_t(navMaxi(slotCount, 1))));
    m_Slots = static_cast<dtMeshTile*>(navAllocate(sizeof(dtMeshTile) * size_t(navMaxi(slotCount, 1))));
    m_Lookup = static_cast<dtMeshTile**>(navAllocate(sizeof(dtMeshTile*) * size_t(lookupSize)));
    // Some of the three may have succeeded, so all are returned and cleared before failing.
    if (m_DynamicLinks == nullptr || m_Slots == nullptr || m_Lookup == nullptr)
    {
        navFree(m_DynamicLinks);
        navFree(m_Slots);
        navFree(m_Lookup);
        m_DynamicLinks = nullptr;
        m_Slots = nullptr;
        m_Lookup = nullptr;
        return kStatusFailed | kDetailNoMemory;
    }
    m_SlotCount = slotCount;
    m_LookupSize = lookupSize;
    m_LookupMask = lookupSize - 1;
    for (int i = 0; i < lookupSize; ++i)
        m_Lookup[i] = nullptr;
    m_FreeList = nullptr;
    // Going backwards leaves slot 0 at the head of the free list, so plain insertions into a new
    // mesh fill slots 0, 1, 2 and so on.
    for (int i = slotCount - 1; i >= 0; --i)
    {
        new (&m_DynamicLinks[i]) dtTileDynamicLinks();
        new (&m_Slots[i]) dtMeshTile();
        m_Slots[i].next = m_FreeList;
        m_FreeList = &m_Slots[i];
    }
    return kStatusSucceeded;
}

// The cells are hashed as unsigned numbers, so negative cells and overflow wrap in a defined way.
// Different cells can share a bucket, which is why walks of a bucket also compare x and y.
uint32_t dtNavMesh::lookupIndex(int cellX, int cellY) const
{
    return (uint32_t(cellX) * 0x8DA6B343u + uint32_t(cellY) * 0xD8163841u) & uint32_t(m_LookupMask);
}

void dtNavMesh::cellOf(const float* point, int& cellX, int& cellY) const
{
    // The limit is 2 to the 24th, up to which a float holds every whole number. Clamping before
    // the conversion matters because converting a float outside the range of int is undefined.
    const float limit = 16777216.0f;
    // Rounding down keeps cells the same size on both sides of the origin: with tiles 10 wide, an
    // offset of -5 gives -0.5 and so cell -1, where truncation would give 0.
    cellX = int(std::floor(navClampf((point[0] - m_Params.origin[0]) / m_Params.tileWidth, -limit, limit)));
    cellY = int(std::floor(navClampf((point[2] - m_Params.origin[2]) / m_Params.tileDepth, -limit, limit)));
}

const dtMeshTile* dtNavMesh::tileInCell(int cellX, int cellY, int layer) const
{
    if (m_LookupSize == 0)
        return nullptr;
    for (const dtMeshTile* tile = m_Lookup[lookupIndex(cellX, cellY)]; tile != nullptr; tile = tile->next)
        if (tile->header->x == cellX && tile->header->y == cellY && tile->header->layer == layer)
            return tile;
    return nullptr;
}

// Collects the tiles of all layers in a cell. Once capacity is reached the rest are left out
// without notice.
int dtNavMesh::tilesInCell(int cellX, int cellY, const dtMeshTile** tiles, int capacity) const
{
    if (m_LookupSize == 0)
        return 0;
    int count = 0;
    for (const dtMeshTile* tile = m_Lookup[lookupIndex(cellX, cellY)]; tile != nullptr && count < capacity;
         tile = tile->next)
        if (tile->header->x == cellX && tile->header->y == cellY)
            tiles[count++] = tile;
    return count;
}

// Directions go round in eighths from 0 at growing x, so 2 is growing y and 4 falling x. A
// direction outside 0 to 7 finds nothing.
int dtNavMesh::neighbourTiles(int cellX, int cellY, int direction, const dtMeshTile** tiles, int capacity) const
{
    // Cells wrap like the stored 32-bit cell numbers.
    int64_t x = cellX, y = cellY;
    switch (direction)
    {
    case 0: x++; break;
    case 1: x++; y++; break;
    case 2: y++; break;
    case 3: x--; y++; break;
    case 4: x--; break;
    case 5: x--; y--; break;
    case 6: y--; break;
    case 7: x++; y--; break;
    default: return 0;
    }
    // The step was done in 64 bits to avoid signed overflow. Going through unsigned wraps the
    // largest cell number round to the smallest.
    return tilesInCell(int(int32_t(uint32_t(x))), int(int32_t(uint32_t(y))), tiles, capacity);
}

// The polygon field is 0, so this is also the reference of the tile's polygon 0. Other polygons
// are reached by setting the low bits.
dtPolyRef dtNavMesh::tileRefOf(const dtMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    return encodePolyRef(tile->salt, uint32_t(slotIndexOf(tile)), 0);
}

const dtMeshTile* dtNavMesh::tileOfRef(dtPolyRef ref) const
{
    if (ref == 0 || m_SlotCount == 0)
        return nullptr;
    const uint32_t tileIndex = decodeTile(ref);
    // Only the slot range and the salt are compared. An empty slot whose current salt matches is
    // returned too, with a null header, so callers have to check for that.
    if (tileIndex >= uint32_t(m_SlotCount) || m_Slots[tileIndex].salt != decodeSalt(ref))
        return nullptr;
    return &m_Slots[tileIndex];
}

// Nothing is checked here, so the reference must already be known to be valid and neither output
// may be null.
void dtNavMesh::resolvePolyRefUnchecked(dtPolyRef ref, const dtMeshTile** tile, const dtTilePolygon** polygon) const
{
    const dtMeshTile& slot = m_Slots[decodeTile(ref)];
    *tile = &slot;
    *polygon = &slot.polygons[decodePolygon(ref)];
}

bool dtNavMesh::isPolyRefValid(dtPolyRef ref) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    return resolvePolyRef(ref, &tile, &polygon) == kStatusSucceeded;
}

// Gives kNullLink once the tile's links are used up. The link taken still has its old next value,
// so the caller must overwrite it.
uint32_t dtNavMesh::takeLink(dtMeshTile* tile)
{
    const uint32_t index = tile->linkFreeList;
    if (index != kNullLink)
        tile->linkFreeList = tile->links[index].next;
    return index;
}

// Points the tile's arrays straight into the block. Nothing is copied, so the block must stay in
// place while the tile is in the mesh, and writes to links land in it.
void dtNavMesh::setTileSections(dtMeshTile* tile, uint8_t* data)
{
    auto* header = reinterpret_cast<NavMeshTileHeader*>(data);
    dtTileSections s;
    dtComputeTileSections(*header, s);
    tile->header = header;
    tile->vertices = reinterpret_cast<float*>(data + s.vertices);
    tile->polygons = reinterpret_cast<dtTilePolygon*>(data + s.polygons);
    tile->links = reinterpret_cast<dtPolygonLink*>(data + s.links);
    tile->detailSubMeshes = reinterpret_cast<dtDetailSubMesh*>(data + s.detailSubMeshes);
    tile->detailVertices = reinterpret_cast<float*>(data + s.detailVertices);
    tile->detailTriangles = reinterpret_cast<uint16_t*>(data + s.detailTriangles);
    // A null tree is how a tile without bounds nodes is told apart.
    tile->boundsTree = header->boundsNodeCount > 0 ? reinterpret_cast<dtBoundsNode*>(data + s.boundsTree) : nullptr;
    tile->connections = reinterpret_cast<dtTileOffMeshConnection*>(data + s.connections);
}

bool dtNavMesh::prepareDynamicRecord(int slotIndex, int polygonCount)
{
    dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    // The new array is allocated before the old one is freed, so a failure leaves the record as it
    // was.
    auto* firstLinks = static_cast<int32_t*>(navAllocate(sizeof(int32_t) * size_t(navMaxi(polygonCount, 1))));
    if (firstLinks == nullptr)
        return false;
    for (int i = 0; i < polygonCount; ++i)
        firstLinks[i] = -1;
    navFree(record.firstLinks);
    record.firstLinks = firstLinks;
    record.polygonCount = uint32_t(polygonCount);
    record.links.reset();
    record.connections.reset();
    record.activeHead = -1;
    return true;
}

// All checks and the one allocation come before the free list or the lookup is changed, so a
// refused tile leaves the others and their links alone. On failure the block is not freed,
// whatever the flags say.
dtQueryStatus dtNavMesh::insertTile(uint8_t* data, int size, int flags, dtPolyRef wantedRef, dtPolyRef* outRef)
{
    const dtQueryStatus check = dtCheckTileBlock(data, size);
    if (dtStatusFailed(check))
        return check;
    const auto* header = reinterpret_cast<const NavMeshTileHeader*>(data);
    if (tileInCell(header->x, header->y, header->layer) != nullptr)
        return kStatusFailed;
    // The polygon index has to fit its field: 7 bits allow at most 128 polygons.
    if (m_SlotCount == 0 || (m_PolyBits < 31 && int64_t(header->polygonCount) > (int64_t(1) << m_PolyBits)))
        return kStatusFailed;

    dtMeshTile* tile = nullptr;
    if (wantedRef != 0)
    {
        const uint32_t tileIndex = decodeTile(wantedRef);
        if (tileIndex >= uint32_t(m_SlotCount))
            return kStatusFailed | kDetailNoMemory;
        dtMeshTile* target = &m_Slots[tileIndex];
        dtMeshTile* previous = nullptr;
        // The wanted slot has to be on the free list. The walk also finds the slot before it,
        // which is needed to take it out of a singly linked list.
        dtMeshTile* walk = m_FreeList;
        while (walk != nullptr && walk != target)
        {
            previous = walk;
            walk = walk->next;
        }
        if (walk == nullptr)
            return kStatusFailed | kDetailNoMemory;
        // A salt of 0 would give the tile a null reference.
        const uint32_t salt = decodeSalt(wantedRef);
        if (salt == 0)
            return kStatusFailed | kDetailBadArgument;
        if (!prepareDynamicRecord(int(tileIndex), header->polygonCount))
            return kStatusFailed | kDetailNoMemory;
        if (previous == nullptr)
            m_FreeList = target->next;
        else
            previous->next = target->next;
        target->salt = salt;
        tile = target;
    }
    else
    {
        if (m_FreeList == nullptr)
            return kStatusFailed | kDetailNoMemory;
        // The record is prepared while the slot is still on the free list, so a failure does not
        // lose the slot.
        if (!prepareDynamicRecord(slotIndexOf(m_FreeList), header->polygonCount))
            return kStatusFailed | kDetailNoMemory;
        tile = m_FreeList;
        m_FreeList = tile->next;
    }

    // The tile is entered under its cell before linking, so searches of its own cell return it too
    // and linkWithNeighbours has to skip it. By now the free list no longer needs the next
    // pointer.
    const uint32_t bucket = lookupIndex(header->x, header->y);
    tile->next = m_Lookup[bucket];
    m_Lookup[bucket] = tile;

    setTileSections(tile, data);
    const int linkCapacity = tile->header->linkCapacity;
    tile->linkFreeList = linkCapacity > 0 ? 0 : kNullLink;
    // Strings all links into a free list: with a capacity of 3 it runs 0, 1, 2 and ends. Old
    // contents are ignored, so a block that was erased can be inserted again.
    for (int i = 0; i < linkCapacity; ++i)
        tile->links[i].next = i + 1 < linkCapacity ? uint32_t(i + 1) : kNullLink;
    tile->data = data;
    tile->dataSize = size;
    tile->flags = flags;

    // Linking needs the section pointers and the link free list set up above. The tests expect a
    // polygon's external links ahead of its internal ones, so keep that in mind before reordering
    // these calls.
    linkInternalEdges(tile);
    anchorTileConnections(tile);
    linkWithNeighbours(tile);

    if (outRef != nullptr)
        *outRef = tileRefOf(tile);
    m_TileCount++;
    // The cell bounds only grow here and eraseTile does not shrink them, so they can take in cells
    // that are now empty.
    m_MinCellX = navMini(m_MinCellX, tile->header->x);
    m_MinCellY = navMini(m_MinCellY, tile->header->y);
    m_MaxCellX = navMaxi(m_MaxCellX, tile->header->x);
    m_MaxCellY = navMaxi(m_MaxCellY, tile->header->y);
    m_TileChangeCounter++;
    return kStatusSucceeded;
}

// Each pair is linked in both directions, since each tile keeps its own links in its own block.
void dtNavMesh::linkWithNeighbours(dtMeshTile* tile)
{
    const dtMeshTile* found[kMaxTilesPerCell];
    const int x = tile->header->x, y = tile->header->y;
    // Tiles in the same cell are its other layers, which have no direction between them.
    int count = tilesInCell(x, y, found, kMaxTilesPerCell);
    for (int i = 0; i < count; ++i)
    {
        dtMeshTile* other = const_cast<dtMeshTile*>(found[i]);
        if (other == tile)
            continue;
        linkNeighbourEdges(tile, other, kNoDirection);
        linkNeighbourEdges(other, tile, kNoDirection);
        linkNeighbourConnections(tile, other, kNoDirection);
        linkNeighbourConnections(other, tile, kNoDirection);
    }
    for (int direction = 0; direction < 8; ++direction)
    {
        count = neighbourTiles(x, y, direction, found, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
        {
            dtMeshTile* other = const_cast<dtMeshTile*>(found[i]);
            if (other == tile)
                continue;
            linkNeighbourEdges(tile, other, direction);
            // Seen from the other tile the direction is reversed: a neighbour at growing x has
            // this tile at falling x.
            linkNeighbourEdges(other, tile, dtOppositeDirection(direction));
            linkNeighbourConnections(tile, other, direction);
            linkNeighbourConnections(other, tile, dtOppositeDirection(direction));
        }
    }
}

// The bucket is computed from the header, so this has to run before the header is cleared or its
// block freed.
void dtNavMesh::unlinkFromLookup(dtMeshTile* tile)
{
    const uint32_t bucket = lookupIndex(tile->header->x, tile->header->y);
    dtMeshTile* previous = nullptr;
    for (dtMeshTile* walk = m_Lookup[bucket]; walk != nullptr; previous = walk, walk = walk->next)
    {
        if (walk != tile)
            continue;
        if (previous == nullptr)
            m_Lookup[bucket] = walk->next;
        else
            previous->next = walk->next;
        return;
    }
}

// Removes a tile and moves its slot on to the next salt. The two outputs may be null; they receive
// the block if the caller owns it, or null and 0 if the mesh freed it.
dtQueryStatus dtNavMesh::eraseTile(dtPolyRef ref, uint8_t** outData, int* outSize)
{
    if (ref == 0 || m_SlotCount == 0)
        return kStatusFailed | kDetailBadArgument;
    const uint32_t tileIndex = decodeTile(ref);
    if (tileIndex >= uint32_t(m_SlotCount))
        return kStatusFailed | kDetailBadArgument;
    dtMeshTile* tile = &m_Slots[tileIndex];
    // The header check is needed as well as the salt, because an empty slot already carries the
    // salt of its next tile.
    if (tile->salt != decodeSalt(ref) || tile->header == nullptr)
        return kStatusFailed | kDetailBadArgument;

    // This runs while the tile still has its header and its place in the lookup.
    detachDynamicLinksAround(int(tileIndex));
    unlinkFromLookup(tile);

    const dtMeshTile* found[kMaxTilesPerCell];
    const int x = tile->header->x, y = tile->header->y;
    // Links held by the other tiles have to go before the slot is reused, or they would lead into
    // an erased tile. It is done before the block is freed, since the header lies inside it.
    int count = tilesInCell(x, y, found, kMaxTilesPerCell);
    for (int i = 0; i < count; ++i)
        if (found[i] != tile)
            detachLinksTo(const_cast<dtMeshTile*>(found[i]), tile);
    for (int direction = 0; direction < 8; ++direction)
    {
        count = neighbourTiles(x, y, direction, found, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            if (found[i] != tile)
                detachLinksTo(const_cast<dtMeshTile*>(found[i]), tile);
    }

    if ((tile->flags & kTileOwnsData) != 0)
    {
        navFree(tile->data);
        if (outData != nullptr)
            *outData = nullptr;
        if (outSize != nullptr)
            *outSize = 0;
    }
    else
    {
        if (outData != nullptr)
            *outData = tile->data;
        if (outSize != nullptr)
            *outSize = tile->dataSize;
    }

    // The salt is saved because the reset below wipes the whole slot.
    const uint32_t salt = tile->salt;
    *tile = dtMeshTile();
    const uint32_t saltMask = m_SaltBits >= 32 ? 0xFFFFFFFFu : (1u << m_SaltBits) - 1;
    // With 10 salt bits, 1023 plus 1 is masked to 0 and then becomes 1. A salt of 0 in slot 0
    // would make the tile's reference equal to the null one.
    tile->salt = (salt + 1) & saltMask;
    if (tile->salt == 0)
        tile->salt = 1;
    // The slot goes to the head of the free list, so the next insertion without a wanted reference
    // takes it again.
    tile->next = m_FreeList;
    m_FreeList = tile;
    m_TileCount--;
    m_TileChangeCounter++;
    return kStatusSucceeded;
}
