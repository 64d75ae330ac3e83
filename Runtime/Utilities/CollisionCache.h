#pragma once
// Collision results remembered per grid cell and direction of travel, so
// that particles moving through the same cell the same way share one result.
// Cells are four times taller than wide.

#include <cstdint>

#include "Runtime/Utilities/OpenHashTable.h"

struct Vector3f;

struct CollisionCachePayload
{
    uint8_t bytes[16];
};

class CollisionCache
{
public:
    CollisionCache();

    // Inserts or overwrites the entry of the cell and direction. False only
    // for the one key the table reserves for free buckets (a cell far out of
    // range) or when the table cannot grow.
    bool Store(const Vector3f& position, const Vector3f& travel, const CollisionCachePayload& payload, int32_t first,
               int32_t second, float cellSize);
    // The outputs are untouched when nothing is stored.
    bool Lookup(const Vector3f& position, const Vector3f& travel, CollisionCachePayload& payload, int32_t& first,
                int32_t& second, float cellSize);
    void Clear() { m_Table.Clear(); }

    const OpenHashTable& GetTable() const { return m_Table; }

    static int DirectionClass(const Vector3f& travel);
    static void CellOf(const Vector3f& position, float cellSize, int32_t cell[3]);
    static uint64_t MakeKey(const Vector3f& position, const Vector3f& travel, float cellSize);

private:
    OpenHashTable m_Table;
};
