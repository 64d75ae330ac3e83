// Loading a tile set (all tiles of a scene) and putting one of its tiles back into its slot.
#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace dtnavmeshtileset_detail
{
// Reads the set header; checks magic, version and that every entry header fits.
dtQueryStatus readSetHeader(const uint8_t* set, int size, NavMeshTileSetHeader& header)
{
    if (set == nullptr || size < 8)
        return kStatusFailed | kDetailBadArgument;
    std::memcpy(&header.magic, set, 4);
    std::memcpy(&header.version, set + 4, 4);
    if (header.magic != kTileSetMagic)
        return kStatusFailed | kDetailBadMagic;
    if (header.version != kTileSetVersion)
        return kStatusFailed | kDetailBadVersion;
    if (size < int(sizeof(NavMeshTileSetHeader)))
        return kStatusFailed | kDetailBadArgument;
    std::memcpy(&header, set, sizeof(header));
    if (header.tileCount < 0 ||
        int64_t(header.tileCount) * kTileSetEntryHeaderSize > int64_t(size) - int64_t(sizeof(NavMeshTileSetHeader)))
        return kStatusFailed | kDetailBadArgument;
    return kStatusSucceeded;
}

struct TileSetEntry
{
    dtPolyRef ref = 0;
    int32_t size = 0;
    const uint8_t* data = nullptr;
};

// Walks the entries; false when an entry reaches past the set.
class TileSetReader
{
public:
    TileSetReader(const uint8_t* set, int size) : m_Set(set), m_Size(size), m_Offset(sizeof(NavMeshTileSetHeader)) {}

    bool next(TileSetEntry& entry)
    {
        if (int64_t(m_Offset) + kTileSetEntryHeaderSize > m_Size)
            return false;
        std::memcpy(&entry.ref, m_Set + m_Offset, 4);
        std::memcpy(&entry.size, m_Set + m_Offset + 4, 4);
        m_Offset += kTileSetEntryHeaderSize;
        if (entry.size < 0 || int64_t(m_Offset) + entry.size > m_Size)
            return false;
        entry.data = m_Set + m_Offset;
        m_Offset += size_t(entry.size);
        return true;
    }

private:
    const uint8_t* m_Set;
    int64_t m_Size;
    size_t m_Offset;
};

// A copy of the entry's block in navigation memory, 16-byte aligned for in-place use.
uint8_t* copyBlock(const TileSetEntry& entry)
{
    auto* copy = static_cast<uint8_t*>(navAllocate(size_t(entry.size)));
    if (copy != nullptr)
        std::memcpy(copy, entry.data, size_t(entry.size));
    return copy;
}
}  // namespace dtnavmeshtileset_detail

using namespace dtnavmeshtileset_detail;

dtQueryStatus dtNavMesh::loadTileSet(const uint8_t* set, int size)
{
    NavMeshTileSetHeader header;
    const dtQueryStatus check = readSetHeader(set, size, header);
    if (dtStatusFailed(check))
        return check;
    if (header.tileCount == 0)
    {
        m_TileCount = 0;
        return kStatusSucceeded;
    }
    const dtQueryStatus configured = configure(header.params, header.tileCount);
    if (dtStatusFailed(configured))
        return configured;
    TileSetReader reader(set, size);
    for (int i = 0; i < header.tileCount; ++i)
    {
        TileSetEntry entry;
        if (!reader.next(entry))
            return kStatusFailed | kDetailBadArgument;
        if (entry.ref == 0 || entry.size == 0)
            continue;
        uint8_t* copy = copyBlock(entry);
        if (copy == nullptr)
            return kStatusFailed | kDetailNoMemory;
        const dtQueryStatus inserted = insertTile(copy, entry.size, kTileOwnsData, entry.ref, nullptr);
        if (dtStatusFailed(inserted))
        {
            navFree(copy);
            return inserted;
        }
    }
    return kStatusSucceeded;
}

dtQueryStatus dtNavMesh::reloadTileFromSet(const uint8_t* set, int size, int slotIndex)
{
    NavMeshTileSetHeader header;
    const dtQueryStatus setCheck = readSetHeader(set, size, header);
    if (dtStatusFailed(setCheck))
        return setCheck;
    if (slotIndex < 0 || slotIndex >= header.tileCount || slotIndex >= m_SlotCount)
        return kStatusFailed;
    TileSetReader reader(set, size);
    TileSetEntry entry;
    for (int i = 0; i <= slotIndex; ++i)
        if (!reader.next(entry))
            return kStatusFailed | kDetailBadArgument;
    dtMeshTile* tile = &m_Slots[slotIndex];
    if (entry.ref == 0 || entry.size == 0)
    {
        if (tile->header != nullptr)
            eraseTile(tileRefOf(tile), nullptr, nullptr);
        return kStatusFailed;
    }
    uint8_t* copy = copyBlock(entry);
    if (copy == nullptr)
        return kStatusFailed | kDetailNoMemory;
    // A stored block that cannot go in leaves the slot's current tile in place.
    const dtQueryStatus check = dtCheckTileBlock(copy, entry.size);
    if (dtStatusFailed(check))
    {
        navFree(copy);
        return check;
    }
    if (tile->header != nullptr)
        eraseTile(tileRefOf(tile), nullptr, nullptr);
    // The slot itself, under its salt: the same slot whether the erase above just freed it or it was empty.
    const dtQueryStatus inserted = insertTile(copy, entry.size, kTileOwnsData, tileRefOf(tile), nullptr);
    if (dtStatusFailed(inserted))
        navFree(copy);
    return inserted;
}
