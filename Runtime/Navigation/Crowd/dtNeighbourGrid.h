#pragma once
// A hashed grid over x-z, rebuilt every crowd update from the rectangles each agent and obstacle
// will sweep in the next two seconds: one item per covered cell, chained per hash bucket, 16-bit
// ids and links. A full item pool silently stops adding cells. A query walks at most 4096 cells
// or the item pool, whichever is more.

#include <cstdint>

inline constexpr int kGridMaxItems = 65535;
inline constexpr uint16_t kGridNone = 0xFFFF;
// queryItems order flags: cells from max x down, rows from max z down.
inline constexpr int kGridOrderDescendingX = 1;
inline constexpr int kGridOrderDescendingZ = 2;

// min x, min z, max x, max z.
struct dtGridRect
{
    float minX, minZ, maxX, maxZ;
};

struct dtGridItem
{
    uint16_t id;
    uint16_t next;
    int16_t cellX;
    int16_t cellZ;
};

class dtNeighbourGrid
{
public:
    // A zeroed grid in navigation memory; null without memory.
    static dtNeighbourGrid* create();
    static void destroy(dtNeighbourGrid* grid);

    bool init(int maximumItems);
    void clear(float cellWidth, float cellDepth);
    void addItem(uint16_t id, const dtGridRect& rect);
    int queryItems(const dtGridRect& rect, uint16_t* ids, int maximum, int orderFlags) const;

    int poolSize() const { return m_PoolSize; }
    int poolHead() const { return m_PoolHead; }
    int bucketCount() const { return m_BucketCount; }

private:
    dtNeighbourGrid() = default;
    void cellRange(const dtGridRect& rect, int& x0, int& z0, int& x1, int& z1) const;
    int bucketOf(int x, int z) const;
    int itemsInRange(int x0, int z0, int x1, int z1, uint16_t* ids, int maximum) const;

    float m_InverseWidth = 1.0f;
    float m_InverseDepth = 1.0f;
    dtGridItem* m_Items = nullptr;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    uint16_t* m_Buckets = nullptr;
    int m_BucketCount = 0;
    int m_Bounds[4] = {0, 0, 0, 0};
};

// The rectangle a body sweeps in two seconds, grown by its radius.
dtGridRect agentSweepRect(const float* position, const float* velocity, float radius);
