// Run-time off-mesh connections, kept outside the tile blocks in per-slot records, and the
// settings the game changes on baked connections.
#include <cmath>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace dtnavmeshdynamic_detail
{
// Unlinks every link of a list that matches and returns it to the pool.
template <class Matches>
void dropLinks(dtSlotPool<dtPolygonLink>& pool, int32_t& head, Matches matches)
{
    // previousNext is the address of the field that leads to the current link: the head at first,
    // then the next field of the last link kept. With a list 4, 7, 2 and only 7 matching, it
    // points into link 4 when 7 is reached, so 4 gets 2 as its next and the walk goes on from
    // there.
    int32_t* previousNext = &head;
    int32_t index = head;
    while (index != -1)
    {
        dtPolygonLink& link = pool.data[index];
        // Read before the release below, because a released slot belongs to the pool again and its
        // next can no longer be relied on. The cast turns the unsigned end mark into the -1 that
        // the loop tests for.
        const int32_t next = int32_t(link.next);
        if (matches(link))
        {
            *previousNext = next;
            pool.releaseSlot(index);
        }
        else
            previousNext = reinterpret_cast<int32_t*>(&link.next);
        index = next;
    }
}
}  // namespace dtnavmeshdynamic_detail

using namespace dtnavmeshdynamic_detail;

void dtNavMesh::advanceChangeCounter()
{
    // After 0xFFFFFFFF the increment wraps to 0, which is skipped, so the counter goes on at 1.
    m_ChangeCounter++;
    if (m_ChangeCounter == 0)
        m_ChangeCounter = 1;
}

const dtTileDynamicLinks* dtNavMesh::dynamicLinksOf(int slotIndex) const
{
    // The record array is null until the mesh has been given its slots. An empty slot inside the
    // range still returns its record.
    if (m_DynamicLinks == nullptr || slotIndex < 0 || slotIndex >= m_SlotCount)
        return nullptr;
    return &m_DynamicLinks[slotIndex];
}

bool dtNavMesh::splitDynamicRef(dtPolyRef ref, int& slotIndex, int& connectionIndex) const
{
    const dtMeshTile* tile = tileOfRef(ref);
    if (tile == nullptr || tile->header == nullptr || m_DynamicLinks == nullptr)
        return false;
    // Polygon numbers from polygonCount upwards name run-time connections. In a tile with 100
    // polygons, number 103 is the connection with serial 3, while 99 is an ordinary polygon and
    // returns false with both outputs untouched.
    const uint32_t polygonIndex = decodePolygon(ref);
    if (polygonIndex < uint32_t(tile->header->polygonCount))
        return false;
    slotIndex = slotIndexOf(tile);
    const dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    const uint32_t serial = polygonIndex - uint32_t(tile->header->polygonCount);
    connectionIndex = -1;
    // The reference carries the serial, not the place in the pool, so the active list has to be
    // searched. A pool entry can therefore be reused without an old reference finding the new
    // connection, as long as the serials differ.
    for (int32_t i = record.activeHead; i != -1; i = record.connections.data[i].next)
        if (record.connections.data[i].serial == serial)
        {
            connectionIndex = i;
            break;
        }
    return true;
}

const dtDynamicOffMeshConnection* dtNavMesh::dynamicConnectionOf(dtPolyRef ref) const
{
    int slotIndex = 0, connectionIndex = -1;
    if (!splitDynamicRef(ref, slotIndex, connectionIndex) || connectionIndex < 0)
        return nullptr;
    return &m_DynamicLinks[slotIndex].connections.data[connectionIndex];
}

// The writable twin of dynamicConnectionOf. slotIndex is also set when the slot matches but the
// connection is gone, so callers must test the returned pointer and not the index.
dtDynamicOffMeshConnection* dtNavMesh::mutableDynamicConnectionOf(dtPolyRef ref, int& slotIndex)
{
    int connectionIndex = -1;
    if (!splitDynamicRef(ref, slotIndex, connectionIndex) || connectionIndex < 0)
        return nullptr;
    return &m_DynamicLinks[slotIndex].connections.data[connectionIndex];
}

// Run-time links hang either on a polygon, through firstLinks, or on a connection, through its own
// firstLink. Both kinds of list live in the slot's one link pool. The tile must be the one the
// reference belongs to, as the polygon branch looks only at the reference's polygon number.
const dtPolygonLink* dtNavMesh::firstDynamicLink(const dtMeshTile* tile, dtPolyRef ref) const
{
    if (m_DynamicLinks == nullptr || tile == nullptr || tile->header == nullptr)
        return nullptr;
    const dtTileDynamicLinks& record = m_DynamicLinks[slotIndexOf(tile)];
    const uint32_t polygonIndex = decodePolygon(ref);
    int32_t head = -1;
    // A slot that never held a run-time link has none to list (every search step asks).
    if (polygonIndex < record.polygonCount && record.links.capacity > 0)
        head = record.firstLinks[polygonIndex];
    else if (const dtDynamicOffMeshConnection* connection = dynamicConnectionOf(ref))
        head = connection->firstLink;
    return head != -1 ? &record.links.data[head] : nullptr;
}

// Takes the same tile that was given to firstDynamicLink, because next is an index into that
// slot's pool and means nothing in another one.
const dtPolygonLink* dtNavMesh::nextDynamicLink(const dtMeshTile* tile, const dtPolygonLink* link) const
{
    if (link == nullptr || link->next == kNullLink)
        return nullptr;
    return &m_DynamicLinks[slotIndexOf(tile)].links.data[link->next];
}

bool dtNavMesh::hasDynamicLinkTo(dtPolyRef from, dtPolyRef to) const
{
    // Only a step from a tile polygon onto a run-time connection needs checking. If the target is
    // not a run-time reference, or the step starts on a connection, the answer is true without
    // looking at links. slot and index are scratch here.
    int slot = 0, index = -1;
    if (!splitDynamicRef(to, slot, index) || splitDynamicRef(from, slot, index))
        return true;
    const dtMeshTile* tile = tileOfRef(from);
    // A target that was removed, or the end polygon of a one-way connection, has no link here and
    // gives false. So does a stale from reference, since its tile resolves to null and the list is
    // empty.
    for (const dtPolygonLink* link = firstDynamicLink(tile, from); link != nullptr; link = nextDynamicLink(tile, link))
        if (link->ref == to)
            return true;
    return false;
}

bool dtNavMesh::takeSerial(dtTileDynamicLinks& record, int slotIndex, uint32_t& serial) const
{
    const dtMeshTile& tile = m_Slots[slotIndex];
    // Serials share the polygon field with the tile's own polygons, so they get what is left of
    // it. With 8 polygon bits and 250 polygons there are 256 - 250 = 6 serials, 0 to 5. The slot
    // must hold a tile, as its header is read.
    const uint64_t room = (uint64_t(1) << m_PolyBits) - uint64_t(tile.header->polygonCount);
    uint64_t active = 0;
    for (int32_t i = record.activeHead; i != -1; i = record.connections.data[i].next)
        active++;
    // Also covers a room of 0, which would otherwise be the divisor in the modulo below. Past this
    // test fewer serials are in use than exist, so the search has one to find.
    if (active >= room)
        return false;
    // Serials are handed out in a ring starting at nextSerial, so one just given back is reused
    // late and references to the removed connection stay unresolvable for longer. With a room of 6
    // and nextSerial 5, serial 5 is taken and nextSerial becomes 0; if 0 is still active next
    // time, 1 is taken.
    for (uint64_t tries = 0; tries < room; ++tries)
    {
        const uint32_t candidate = uint32_t((record.nextSerial + tries) % room);
        bool used = false;
        for (int32_t i = record.activeHead; i != -1 && !used; i = record.connections.data[i].next)
            used = record.connections.data[i].serial == candidate;
        if (!used)
        {
            serial = candidate;
            record.nextSerial = uint32_t((uint64_t(candidate) + 1) % room);
            return true;
        }
    }
    return false;
}

// Fills a link already acquired from this record's pool and puts it at the front of the list, so
// the newest link is visited first. head is the list's own field, changed through the reference; a
// head of -1 becomes the end mark in next.
void dtNavMesh::pushDynamicLink(dtTileDynamicLinks& record, int32_t& head, dtPolyRef ref, uint8_t edge, uint8_t side,
                                int32_t linkIndex)
{
    dtPolygonLink& link = record.links.data[linkIndex];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.portalStart = link.portalEnd = 0;
    link.next = uint32_t(head);
    head = linkIndex;
}

dtPolyRef dtNavMesh::addDynamicConnection(const float* start, const float* end, uint32_t userId, int bidirectional,
                                          int area)
{
    // The area is used as a shift count for the 32-bit flags further down, hence the limit of 31.
    if (m_TileCount == 0 || area < 0 || area > 31)
        return 0;
    int cellX = 0, cellY = 0;
    cellOf(start, cellX, cellY);
    const dtMeshTile* startTile = tileInCell(cellX, cellY, 0);
    if (startTile == nullptr)
        return 0;
    // A connection can end in the start tile or in a neighbour on the side where the end point
    // lies, no farther. The same side value later gives the back link its direction.
    const uint8_t side = neighbourDirectionOf(end, startTile->header->boundsMin, startTile->header->boundsMax);
    const dtMeshTile* endTile = startTile;
    if (side != kSameTile)
    {
        endTile = nullptr;
        const dtMeshTile* tiles[kMaxTilesPerCell];
        const int count = neighbourTiles(cellX, cellY, side, tiles, kMaxTilesPerCell);
        for (int i = 0; i < count && endTile == nullptr; ++i)
            if (tiles[i]->header->layer == 0)
                endTile = tiles[i];
        if (endTile == nullptr)
            return 0;
    }
    const float radius = startTile->header->agentRadius;
    const float climb = startTile->header->maxClimb;
    const float extents[3] = {radius, climb, radius};
    float landedStart[3] = {0, 0, 0}, landedEnd[3] = {0, 0, 0};
    const dtPolyRef startPolygon = findNearestPolyInTile(startTile, start, extents, landedStart);
    const dtPolyRef endPolygon = findNearestPolyInTile(endTile, end, extents, landedEnd);
    if (startPolygon == 0 || endPolygon == 0)
        return 0;
    // The search works with a box, whose corners reach farther than the agent radius, so the
    // landing points are checked again by horizontal distance. With a radius of 0.6, a landing
    // point 0.5 off on both axes fits the box, but 0.25 + 0.25 = 0.5 exceeds 0.36 and the
    // connection is refused.
    const float radiusSq = radius * radius;
    if (navVdistSq2D(landedStart, start) > radiusSq || std::fabs(landedStart[1] - start[1]) > climb ||
        navVdistSq2D(landedEnd, end) > radiusSq || std::fabs(landedEnd[1] - end[1]) > climb)
        return 0;

    const int startSlot = slotIndexOf(startTile);
    const int endSlot = slotIndexOf(endTile);
    // The connection is owned by the slot of its start tile: entry, serial and own links all live
    // there. The end tile's record takes at most the back link, and for a connection inside one
    // tile both names mean the same record.
    dtTileDynamicLinks& record = m_DynamicLinks[startSlot];
    dtTileDynamicLinks& endRecord = m_DynamicLinks[endSlot];
    uint32_t serial = 0;
    if (!takeSerial(record, startSlot, serial))
        return 0;

    // Every slot the connection needs is taken before anything is linked, so a pool that cannot
    // grow leaves no trace.
    const int32_t connectionIndex = record.connections.acquire();
    // Each acquire runs only if the one before succeeded, so after a failure the remaining indices
    // stay -1 and the cleanup can tell what to give back. A one-way connection needs three links,
    // a two-way one four.
    const int32_t ownStart = connectionIndex != -1 ? record.links.acquire() : -1;
    const int32_t ownEnd = ownStart != -1 ? record.links.acquire() : -1;
    const int32_t startBack = ownEnd != -1 ? record.links.acquire() : -1;
    const int32_t endBack = (startBack != -1 && bidirectional != 0) ? endRecord.links.acquire() : -1;
    // For a one-way connection endBack is -1 by design, so it counts as a failure only when both
    // directions were asked for.
    if (connectionIndex == -1 || ownStart == -1 || ownEnd == -1 || startBack == -1 ||
        (bidirectional != 0 && endBack == -1))
    {
        if (endBack != -1)
            endRecord.links.releaseSlot(endBack);
        if (startBack != -1)
            record.links.releaseSlot(startBack);
        if (ownEnd != -1)
            record.links.releaseSlot(ownEnd);
        if (ownStart != -1)
            record.links.releaseSlot(ownStart);
        if (connectionIndex != -1)
            record.connections.releaseSlot(connectionIndex);
        return 0;
    }

    // Bound only now that the acquires are done, because a pool that grows may move its array. The
    // entry is then overwritten with defaults so that nothing from an earlier user of the slot
    // remains, above all its firstLink, onto which the links below are pushed.
    dtDynamicOffMeshConnection& connection = record.connections.data[connectionIndex];
    connection = dtDynamicOffMeshConnection();
    navVcopy(connection.start, start);
    navVcopy(connection.end, end);
    connection.radius = radius;
    connection.bidirectional = uint8_t(bidirectional != 0 ? 1 : 0);
    connection.side = side;
    connection.userId = userId;
    navVcopy(connection.landedStart, landedStart);
    navVcopy(connection.landedEnd, landedEnd);
    connection.flags = 1u << area;
    connection.area = uint8_t(area);
    connection.serial = serial;
    connection.next = record.activeHead;
    record.activeHead = connectionIndex;

    // The number follows the tile's own polygons: serial 3 in a tile with 100 polygons gives
    // polygon number 103, which splitDynamicRef takes apart again.
    const dtPolyRef ref = encodePolyRef(startTile->salt, uint32_t(startSlot),
                                        uint32_t(startTile->header->polygonCount) + serial);
    // The connection links to both polygons, and the edge value tells them apart: 0 for the start,
    // 1 for the end. The start polygon links back so that a search can enter there; the end
    // polygon does so only for a two-way connection.
    pushDynamicLink(record, connection.firstLink, startPolygon, 0, kSameTile, ownStart);
    pushDynamicLink(record, connection.firstLink, endPolygon, 1, kSameTile, ownEnd);
    pushDynamicLink(record, record.firstLinks[decodePolygon(startPolygon)], ref, 0, kSameTile, startBack);
    if (endBack != -1)
    {
        // Seen from the end tile, the start tile lies in the opposite direction.
        // detachDynamicLinksAround relies on this value to find the link in the neighbour when the
        // start tile goes away.
        const uint8_t backSide = side == kSameTile ? kSameTile : uint8_t(dtOppositeDirection(side));
        pushDynamicLink(endRecord, endRecord.firstLinks[decodePolygon(endPolygon)], ref, 1, backSide, endBack);
    }
    advanceChangeCounter();
    return ref;
}

void dtNavMesh::dropDynamicLinksTo(dtPolyRef polygonRef, dtPolyRef connectionRef)
{
    // A polygon whose tile has been erased no longer resolves, and neither does one whose slot now
    // holds another tile under a new salt. There is nothing to unlink then.
    const dtMeshTile* tile = tileOfRef(polygonRef);
    if (tile == nullptr || tile->header == nullptr)
        return;
    dtTileDynamicLinks& record = m_DynamicLinks[slotIndexOf(tile)];
    const uint32_t polygonIndex = decodePolygon(polygonRef);
    if (polygonIndex >= record.polygonCount)
        return;
    dropLinks(record.links, record.firstLinks[polygonIndex],
              [connectionRef](const dtPolygonLink& link) { return link.ref == connectionRef; });
}

void dtNavMesh::removeDynamicConnection(dtPolyRef ref)
{
    int slotIndex = 0;
    dtDynamicOffMeshConnection* connection = mutableDynamicConnectionOf(ref, slotIndex);
    if (connection == nullptr)
        return;
    dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    // The connection's own links name the polygons that may point back at it, so this pass has to
    // come before they are released. It frees only links in polygon lists, which leaves the list
    // being walked intact. A one-way end polygon has no back link, and if both ends are the same
    // polygon, the first call drops everything and the second finds nothing.
    for (int32_t i = connection->firstLink; i != -1; i = int32_t(record.links.data[i].next))
        dropDynamicLinksTo(record.links.data[i].ref, ref);
    for (int32_t i = connection->firstLink; i != -1;)
    {
        const int32_t next = int32_t(record.links.data[i].next);
        record.links.releaseSlot(i);
        i = next;
    }
    connection->firstLink = -1;
    const int32_t index = int32_t(connection - record.connections.data);
    // The active list is singly linked, so it is walked through the addresses of its next fields
    // until one holds this index. That field then takes the entry's successor, which must be read
    // before the entry is released.
    int32_t* previousNext = &record.activeHead;
    while (*previousNext != -1 && *previousNext != index)
        previousNext = &record.connections.data[*previousNext].next;
    if (*previousNext == index)
        *previousNext = connection->next;
    record.connections.releaseSlot(index);
    advanceChangeCounter();
}

void dtNavMesh::resetDynamicLinks()
{
    if (m_DynamicLinks == nullptr)
        return;
    for (int i = 0; i < m_SlotCount; ++i)
    {
        dtTileDynamicLinks& record = m_DynamicLinks[i];
        record.links.reset();
        record.connections.reset();
        record.activeHead = -1;
        // The firstLinks arrays are kept at their size, since the tiles stay in place, but each
        // head must be cleared because it indexes a pool that was just emptied. nextSerial is left
        // as it is, so new connections don't start again from the serials of the old ones.
        for (uint32_t p = 0; p < record.polygonCount; ++p)
            record.firstLinks[p] = -1;
    }
}

void dtNavMesh::dropDynamicLinksBySide(int slotIndex, int side)
{
    // Only the lists on polygons are filtered; the links a connection holds itself are not
    // touched. Links marked kSameTile stay unless that side is asked for. With a polygonCount of 0
    // the null firstLinks is not read.
    dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    for (uint32_t p = 0; p < record.polygonCount; ++p)
        dropLinks(record.links, record.firstLinks[p],
                  [side](const dtPolygonLink& link) { return link.side == side; });
}

void dtNavMesh::detachDynamicLinksAround(int slotIndex)
{
    if (m_DynamicLinks == nullptr)
        return;
    const dtMeshTile& tile = m_Slots[slotIndex];
    // Must run while the slot still has its header, whose cell is needed to find the neighbours. A
    // neighbour in some direction marked its links to this tile with the opposite side, so that is
    // the side dropped there.
    if (tile.header != nullptr)
    {
        const dtMeshTile* tiles[kMaxTilesPerCell];
        for (int direction = 0; direction < 8; ++direction)
        {
            const int count = neighbourTiles(tile.header->x, tile.header->y, direction, tiles, kMaxTilesPerCell);
            for (int i = 0; i < count; ++i)
                dropDynamicLinksBySide(slotIndexOf(tiles[i]), dtOppositeDirection(direction));
        }
    }
    dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    navFree(record.firstLinks);
    // The pointer and polygonCount are cleared together, because the count is what keeps the other
    // methods from indexing firstLinks. With the active list empty as well, no reference finds a
    // connection in this slot.
    record.firstLinks = nullptr;
    record.polygonCount = 0;
    record.activeHead = -1;
}

dtQueryStatus dtNavMesh::dynamicConnectionEndPoints(dtPolyRef previousRef, const dtDynamicOffMeshConnection& connection,
                                                    int slotIndex, float* start, float* end) const
{
    const dtTileDynamicLinks& record = m_DynamicLinks[slotIndex];
    // previousRef decides the direction of travel. Coming from the polygon on edge 0 gives start
    // to end; coming from the one on edge 1 swaps them. The points are the landed ones on the
    // mesh, not those first asked for, and a polygon at neither end fails with the outputs
    // untouched.
    for (int32_t i = connection.firstLink; i != -1; i = int32_t(record.links.data[i].next))
    {
        const dtPolygonLink& link = record.links.data[i];
        if (link.ref != previousRef)
            continue;
        if (link.edge == 0)
        {
            navVcopy(start, connection.landedStart);
            navVcopy(end, connection.landedEnd);
            return kStatusSucceeded;
        }
        if (link.edge == 1)
        {
            navVcopy(start, connection.landedEnd);
            navVcopy(end, connection.landedStart);
            return kStatusSucceeded;
        }
        return kStatusFailed;
    }
    return kStatusFailed;
}

dtQueryStatus dtNavMesh::connectionEndPoints(dtPolyRef previousRef, dtPolyRef connectionRef, float* start,
                                             float* end) const
{
    int slotIndex = 0, connectionIndex = -1;
    if (splitDynamicRef(connectionRef, slotIndex, connectionIndex))
    {
        if (connectionIndex < 0)
            return kStatusFailed;
        return dynamicConnectionEndPoints(previousRef, m_DynamicLinks[slotIndex].connections.data[connectionIndex],
                                          slotIndex, start, end);
    }
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* polygon = nullptr;
    if (dtStatusFailed(resolvePolyRef(connectionRef, &tile, &polygon)) || polygon->type() != kPolygonOffMeshConnection)
        return kStatusFailed;
    // The two vertices of a baked connection are its start and end. The link with edge 0 leads to
    // the start polygon: if the path came from there, the order stays, otherwise it is reversed.
    // If no such link exists, the order stays start to end.
    int first = 0, second = 1;
    for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
    {
        if (tile->links[i].edge != 0)
            continue;
        if (tile->links[i].ref != previousRef)
        {
            first = 1;
            second = 0;
        }
        break;
    }
    navVcopy(start, &tile->vertices[polygon->vertices[first] * 3]);
    navVcopy(end, &tile->vertices[polygon->vertices[second] * 3]);
    return kStatusSucceeded;
}

bool dtNavMesh::tileConnectionOf(dtPolyRef ref, const dtTileOffMeshConnection** connection,
                                 const dtTilePolygon** polygon) const
{
    const dtMeshTile* tile = nullptr;
    const dtTilePolygon* found = nullptr;
    if (resolvePolyRef(ref, &tile, &found) != kStatusSucceeded || found->type() != kPolygonOffMeshConnection)
        return false;
    // Connection polygons are numbered in the same order as the connections array, beginning at
    // firstConnectionPolygon. If that is 120, polygon 123 is connection 3. Either output may be
    // null when the caller doesn't need it.
    const int index = int(decodePolygon(ref)) - tile->header->firstConnectionPolygon;
    if (index < 0 || index >= tile->header->connectionCount)
        return false;
    if (connection != nullptr)
        *connection = &tile->connections[index];
    if (polygon != nullptr)
        *polygon = found;
    return true;
}

int dtNavMesh::tileConnectionIndexOf(dtPolyRef ref) const
{
    const dtTileOffMeshConnection* connection = nullptr;
    if (!tileConnectionOf(ref, &connection, nullptr))
        return -1;
    const dtMeshTile* tile = tileOfRef(ref);
    return int(connection - tile->connections);
}

// The inverse of tileConnectionIndexOf, giving 0 for an empty slot or an index out of range. The
// polygon number can simply be or-ed in because the tile's reference leaves that field at zero.
dtPolyRef dtNavMesh::tileConnectionRef(int slotIndex, int connectionIndex) const
{
    if (slotIndex < 0 || slotIndex >= m_SlotCount)
        return 0;
    const dtMeshTile& tile = m_Slots[slotIndex];
    if (tile.header == nullptr || connectionIndex < 0 || connectionIndex >= tile.header->connectionCount)
        return 0;
    return tileRefOf(&tile) | uint32_t(tile.header->firstConnectionPolygon + connectionIndex);
}

dtTilePolygon* dtNavMesh::mutablePolygonOf(dtPolyRef ref, const dtMeshTile** tile) const
{
    const dtTilePolygon* polygon = nullptr;
    // Gives null for ordinary polygons too, so the setters built on this can change nothing but
    // connection polygons.
    if (!tileConnectionOf(ref, nullptr, &polygon))
        return nullptr;
    *tile = tileOfRef(ref);
    // The mesh owns its tiles' blocks; the settings are changed in place.
    return const_cast<dtTilePolygon*>(polygon);
}

// Works on baked connections only, since the number of a run-time one lies beyond the tile's
// polygons and doesn't resolve. Closing clears all flags; opening rebuilds the single bit from the
// area, so area 3 gives 8, and other flags set before are not restored.
dtQueryStatus dtNavMesh::setConnectionActive(dtPolyRef ref, bool open)
{
    const dtMeshTile* tile = nullptr;
    dtTilePolygon* polygon = mutablePolygonOf(ref, &tile);
    if (polygon == nullptr)
        return kStatusFailed;
    polygon->flags = open ? 1u << polygon->area() : 0u;
    advanceChangeCounter();
    return kStatusSucceeded;
}

dtQueryStatus dtNavMesh::setConnectionCost(dtPolyRef ref, float cost)
{
    // Every negative cost is stored as -1, and so is NaN, because its comparison is false. A cost
    // of 0 is kept as a real value.
    const float stored = cost >= 0.0f ? cost : -1.0f;
    int slotIndex = 0;
    if (dtDynamicOffMeshConnection* dynamic = mutableDynamicConnectionOf(ref, slotIndex))
    {
        dynamic->costOverride = stored;
        advanceChangeCounter();
        return kStatusSucceeded;
    }
    const dtTileOffMeshConnection* connection = nullptr;
    if (!tileConnectionOf(ref, &connection, nullptr))
        return kStatusFailed;
    const_cast<dtTileOffMeshConnection*>(connection)->costOverride = stored;
    advanceChangeCounter();
    return kStatusSucceeded;
}

// Handles baked connections only and fails for a run-time one, whose id is set when it is added.
// The change counter stays as it is, because an id has no effect on connectivity.
dtQueryStatus dtNavMesh::setConnectionUserId(dtPolyRef ref, uint32_t userId)
{
    const dtTileOffMeshConnection* connection = nullptr;
    if (!tileConnectionOf(ref, &connection, nullptr))
        return kStatusFailed;
    const_cast<dtTileOffMeshConnection*>(connection)->userId = userId;
    return kStatusSucceeded;
}

dtQueryStatus dtNavMesh::connectionUserId(dtPolyRef ref, uint32_t& userId) const
{
    // Run-time connections are tried first, then baked ones. A reference can't be both, since the
    // two use separate ranges of polygon numbers. On failure userId keeps its old value.
    if (const dtDynamicOffMeshConnection* dynamic = dynamicConnectionOf(ref))
    {
        userId = dynamic->userId;
        return kStatusSucceeded;
    }
    const dtTileOffMeshConnection* connection = nullptr;
    if (!tileConnectionOf(ref, &connection, nullptr))
        return kStatusFailed;
    userId = connection->userId;
    return kStatusSucceeded;
}
