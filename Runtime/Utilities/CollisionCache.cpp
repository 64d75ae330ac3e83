/*
 * Boils a position and a travel direction down to one 64-bit key and keeps results in an open hash
 * table under it. MakeKey floors the position to a grid cell, hashes the cell and mixes in the
 * direction class; Store and Lookup both go through it, so a lookup needs the cell size used for
 * storing. The cell itself is not stored, so two cells whose keys coincide would share an entry.
 */
#include "Runtime/Utilities/CollisionCache.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Hash.h"
#include "Runtime/Math/Vector3f.h"

namespace collisioncachedetail
{
const uint64_t kSeed = 0xdeadbeef186726feull;

// Saturates like the hardware conversion of the target platform; NaN gives 0.
int32_t SaturatingFloorToInt(float value)
{
    float floored = std::floor(value);
    if (std::isnan(floored))
        return 0;
    // 2^31 is exact as a float while INT32_MAX is not, and casting a float outside the int32 range
    // is undefined.
    if (floored >= 2147483648.0f)
        return INT32_MAX;
    if (floored < -2147483648.0f)
        return INT32_MIN;
    return (int32_t)floored;
}

uint64_t HashCell(const int32_t cell[3])
{
    uint8_t bytes[12];
    for (int axis = 0; axis < 3; ++axis)
    {
        uint32_t v = (uint32_t)cell[axis];
        bytes[axis * 4 + 0] = (uint8_t)v;
        bytes[axis * 4 + 1] = (uint8_t)(v >> 8);
        bytes[axis * 4 + 2] = (uint8_t)(v >> 16);
        bytes[axis * 4 + 3] = (uint8_t)(v >> 24);
    }
    return MurmurHash64A(bytes, sizeof(bytes), kSeed);
}

// Direction class 0 leaves the hash unchanged, so this is also the key of the cell saturated on
// all axes with class 0.
uint64_t EmptyMarkerKey()
{
    const int32_t cell[3] = {INT32_MAX, INT32_MAX, INT32_MAX};
    return HashCell(cell);
}
}

CollisionCache::CollisionCache() : m_Table(collisioncachedetail::EmptyMarkerKey())
{
}

// Ties favour x, then y: (1, -1, 0) gives 0, and zero travel gives 1 because 0 is not above 0.
int CollisionCache::DirectionClass(const Vector3f& travel)
{
    float ax = std::fabs(travel.x);
    float ay = std::fabs(travel.y);
    float az = std::fabs(travel.z);
    if (ay <= ax && az <= ax)
        return travel.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return travel.y > 0.0f ? 2 : 3;
    return travel.z > 0.0f ? 4 : 5;
}

void CollisionCache::CellOf(const Vector3f& position, float cellSize, int32_t cell[3])
{
    cell[0] = collisioncachedetail::SaturatingFloorToInt(position.x / cellSize);
    // With cell size 2, a y of 9 gives 9 / 8, so layer 1.
    cell[1] = collisioncachedetail::SaturatingFloorToInt(position.y / (4.0f * cellSize));
    cell[2] = collisioncachedetail::SaturatingFloorToInt(position.z / cellSize);
}

uint64_t CollisionCache::MakeKey(const Vector3f& position, const Vector3f& travel, float cellSize)
{
    int32_t cell[3];
    CellOf(position, cellSize, cell);
    return collisioncachedetail::HashCell(cell) ^ (uint64_t)DirectionClass(travel);
}

bool CollisionCache::Store(const Vector3f& position, const Vector3f& travel, const CollisionCachePayload& payload,
                           int32_t first, int32_t second, float cellSize)
{
    // Must come first: FindOrInsert never grows the table, and growing moves the entries.
    if (!m_Table.Reserve(1))
        return false;
    bool inserted;
    OpenHashEntry* entry = m_Table.FindOrInsert(MakeKey(position, travel, cellSize), &inserted);
    if (entry == nullptr)
        return false;
    memcpy(entry->payload, payload.bytes, sizeof(entry->payload));
    entry->first = first;
    entry->second = second;
    return true;
}

bool CollisionCache::Lookup(const Vector3f& position, const Vector3f& travel, CollisionCachePayload& payload,
                            int32_t& first, int32_t& second, float cellSize)
{
    const OpenHashEntry* entry = m_Table.Find(MakeKey(position, travel, cellSize));
    if (entry == nullptr)
        return false;
    memcpy(payload.bytes, entry->payload, sizeof(payload.bytes));
    first = entry->first;
    second = entry->second;
    return true;
}
