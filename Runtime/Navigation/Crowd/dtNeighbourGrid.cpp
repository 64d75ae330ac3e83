/*
 * Finds the bodies whose swept rectangles share cells with a queried rectangle. clear sets the
 * cell size and empties the grid, addItem files a body under its cells, and queryItems collects
 * the ids again. Stored cell numbers depend on the current cell size, which is why the size
 * changes only together with emptying. Different cells can fall into one bucket, so every chain
 * walk compares the cell as well.
 */
#include "Runtime/Navigation/Crowd/dtNeighbourGrid.h"

#include <cmath>
#include <new>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"

namespace neighbourgrid_detail
{
// The empty minimum lies above the empty maximum: the first item replaces both, and a query on an
// empty grid gets an inverted range and returns nothing.
constexpr int kEmptyBoundsMin = 65535;
constexpr int kEmptyBoundsMax = -65535;
constexpr float kLowestCell = -32768.0f;
constexpr float kHighestCell = 32767.0f;
// Beyond this many cells (and more cells than items) a query reads the items instead.
constexpr int64_t kMostCellsWalked = 4096;

// Cells are kept as 16-bit values: bodies beyond them share the outermost cell (and NaN the
// lowest), so that no conversion leaves the range.
int cellOf(float coordinate, float inverseSize)
{
    // Rounding down, not towards zero, keeps the cells on both sides of the origin apart: -0.25
    // becomes cell -1, while 0.25 becomes cell 0.
    const float cell = std::floor(coordinate * inverseSize);
    if (!(cell >= kLowestCell))
        return int(kLowestCell);
    return cell > kHighestCell ? int(kHighestCell) : int(cell);
}

bool containsId(const uint16_t* ids, int count, uint16_t id)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] == id)
            return true;
    return false;
}
}  // namespace neighbourgrid_detail

using namespace neighbourgrid_detail;

dtGridRect agentSweepRect(const float* position, const float* velocity, float radius)
{
    const float aheadX = position[0] + 2.0f * velocity[0];
    const float aheadZ = position[2] + 2.0f * velocity[2];
    // Taking both ends covers motion in either direction: x 10 with velocity -3 and radius 0.5
    // spans 3.5 to 10.5.
    return dtGridRect{navMinf(position[0], aheadX) - radius, navMinf(position[2], aheadZ) - radius,
                      navMaxf(position[0], aheadX) + radius, navMaxf(position[2], aheadZ) + radius};
}

dtNeighbourGrid* dtNeighbourGrid::create()
{
    void* memory = navAllocate(sizeof(dtNeighbourGrid));
    return memory != nullptr ? new (memory) dtNeighbourGrid() : nullptr;
}

// Counterpart of create: the arrays are freed first, then the destructor runs by hand because the
// object was built with placement new.
void dtNeighbourGrid::destroy(dtNeighbourGrid* grid)
{
    if (grid == nullptr)
        return;
    navFree(grid->m_Items);
    navFree(grid->m_Buckets);
    grid->~dtNeighbourGrid();
    navFree(grid);
}

bool dtNeighbourGrid::init(int maximumItems)
{
    // At most 65535 items puts the last index at 65534, so no index equals kGridNone, which ends a
    // chain.
    const int poolSize = navMaxi(navMini(maximumItems, kGridMaxItems), 0);
    // bucketOf masks with the count minus one, which reaches every bucket only when the count is a
    // power of two.
    const int bucketCount = int(navNextPow2(uint32_t(poolSize)));
    void* items = navReallocate(m_Items, sizeof(dtGridItem) * size_t(navMaxi(poolSize, 1)));
    if (items == nullptr)
        return false;
    // Stored at once, since the old block may be gone even if the next allocation fails.
    m_Items = static_cast<dtGridItem*>(items);
    void* buckets = navReallocate(m_Buckets, sizeof(uint16_t) * size_t(bucketCount));
    if (buckets == nullptr)
        return false;
    m_Buckets = static_cast<uint16_t*>(buckets);
    m_PoolSize = poolSize;
    m_BucketCount = bucketCount;
    clear(1.0f, 1.0f);
    return true;
}

void dtNeighbourGrid::clear(float cellWidth, float cellDepth)
{
    for (int i = 0; i < m_BucketCount; ++i)
        m_Buckets[i] = kGridNone;
    // Old items stay in the pool but no bucket leads to them, and new ones overwrite them from
    // index 0.
    m_PoolHead = 0;
    m_Bounds[0] = kEmptyBoundsMin;
    m_Bounds[1] = kEmptyBoundsMin;
    m_Bounds[2] = kEmptyBoundsMax;
    m_Bounds[3] = kEmptyBoundsMax;
    // A size of 0 gives an infinite inverse, and cellOf then clamps the results to the outermost
    // cells.
    m_InverseWidth = 1.0f / cellWidth;
    m_InverseDepth = 1.0f / cellDepth;
}

void dtNeighbourGrid::cellRange(const dtGridRect& rect, int& x0, int& z0, int& x1, int& z1) const
{
    x0 = cellOf(rect.minX, m_InverseWidth);
    z0 = cellOf(rect.minZ, m_InverseDepth);
    x1 = cellOf(rect.maxX, m_InverseWidth);
    z1 = cellOf(rect.maxZ, m_InverseDepth);
}

int dtNeighbourGrid::bucketOf(int x, int z) const
{
    // Unsigned arithmetic lets negative cells wrap in a defined way. With 8 buckets, cell (1, 1)
    // has low bits 5 and 7, and their exclusive or picks bucket 2.
    const uint32_t hash = (uint32_t(x) * 73856093u) ^ (uint32_t(z) * 19349663u);
    return int(hash & uint32_t(m_BucketCount - 1));
}

void dtNeighbourGrid::addItem(uint16_t id, const dtGridRect& rect)
{
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    cellRange(rect, x0, z0, x1, z1);
    // The bounds grow before the pool is checked, so they may include cells for which no item was
    // stored.
    m_Bounds[0] = navMini(m_Bounds[0], x0);
    m_Bounds[1] = navMini(m_Bounds[1], z0);
    m_Bounds[2] = navMaxi(m_Bounds[2], x1);
    m_Bounds[3] = navMaxi(m_Bounds[3], z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
        {
            // A body cut off here can still be found through the cells it already received.
            if (m_PoolHead >= m_PoolSize)
                return;
            const int index = m_PoolHead++;
            dtGridItem& item = m_Items[index];
            item.id = id;
            item.cellX = int16_t(x);
            item.cellZ = int16_t(z);
            const int bucket = bucketOf(x, z);
            // New items go to the front, so a chain lists the latest added first.
            item.next = m_Buckets[bucket];
            m_Buckets[bucket] = uint16_t(index);
        }
}

int dtNeighbourGrid::itemsInRange(int x0, int z0, int x1, int z1, uint16_t* ids, int maximum) const
{
    int count = 0;
    for (int i = 0; i < m_PoolHead; ++i)
    {
        const dtGridItem& item = m_Items[i];
        // A body has one item for each cell it covers, hence the search for an id already taken.
        if (item.cellX < x0 || item.cellX > x1 || item.cellZ < z0 || item.cellZ > z1 || containsId(ids, count, item.id))
            continue;
        ids[count++] = item.id;
        if (count >= maximum)
            return maximum;
    }
    return count;
}

int dtNeighbourGrid::queryItems(const dtGridRect& rect, uint16_t* ids, int maximum, int orderFlags) const
{
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    cellRange(rect, x0, z0, x1, z1);
    // Cells outside the bounds hold no items, so trimming the range saves walking them.
    x0 = navMaxi(x0, m_Bounds[0]);
    z0 = navMaxi(z0, m_Bounds[1]);
    x1 = navMini(x1, m_Bounds[2]);
    z1 = navMini(z1, m_Bounds[3]);
    int count = 0;
    if (maximum <= 0)
        return 0;
    // Within one cell a body has a single item, so this path can skip the duplicate search.
    if (x0 == x1 && z0 == z1)
    {
        for (uint16_t i = m_Buckets[bucketOf(x0, z0)]; i != kGridNone; i = m_Items[i].next)
        {
            const dtGridItem& item = m_Items[i];
            if (item.cellX != int16_t(x0) || item.cellZ != int16_t(z0))
                continue;
            ids[count++] = item.id;
            if (count >= maximum)
                return maximum;
        }
        return count;
    }
    // Only z needs this test: with x inverted, cells is 0 or less and the column loop does not
    // run.
    if (z1 - z0 + 1 < 1)
        return 0;
    // Bodies far apart at a tiny cell size make a range of up to 65536 x 65536 cells: one pass
    // over the items bounds the query (in item order; only such ranges take it).
    const int64_t cells = int64_t(x1 - x0 + 1) * int64_t(z1 - z0 + 1);
    // A range of 100 x 100 cells over 300 items reads the items; over 20000 items it walks the
    // cells.
    if (cells > kMostCellsWalked && cells > m_PoolHead)
        return itemsInRange(x0, z0, x1, z1, ids, maximum);
    const bool rowsDown = (orderFlags & kGridOrderDescendingZ) != 0;
    const bool cellsDown = (orderFlags & kGridOrderDescendingX) != 0;
    for (int row = 0; row <= z1 - z0; ++row)
    {
        const int z = rowsDown ? z1 - row : z0 + row;
        for (int column = 0; column <= x1 - x0; ++column)
        {
            const int x = cellsDown ? x1 - column : x0 + column;
            for (uint16_t i = m_Buckets[bucketOf(x, z)]; i != kGridNone; i = m_Items[i].next)
            {
                const dtGridItem& item = m_Items[i];
                if (item.cellX != int16_t(x) || item.cellZ != int16_t(z) || containsId(ids, count, item.id))
                    continue;
                ids[count++] = item.id;
                if (count >= maximum)
                    return maximum;
            }
        }
    }
    return count;
}
