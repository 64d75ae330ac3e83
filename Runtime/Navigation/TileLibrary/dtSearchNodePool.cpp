/*
 * Stores a search's nodes and keeps the open ones ordered by total. The pool hands out array slots
 * in index order and finds them again by polygon reference, through hash buckets chained in
 * m_Chain. The heap points into that array and records each node's place in heapIndex, so a
 * lowered total can be sifted without a scan. Both allocate only in their constructors, so
 * failed() must be checked before use.
 */
#include "Runtime/Navigation/TileLibrary/dtSearchNodePool.h"

#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"

// Mixes high bits into the low ones, because the bucket is taken from the low bits alone: with 64
// buckets the mask is 63.
uint32_t hashPolyRef(dtPolyRef ref)
{
    uint32_t a = ref;
    a += ~(a << 15);
    a ^= (a >> 10);
    a += (a << 3);
    a ^= (a >> 6);
    a += ~(a << 11);
    a ^= (a >> 16);
    return a;
}

dtSearchNodePool::dtSearchNodePool(int capacity, int bucketCount) : m_Capacity(capacity), m_BucketCount(bucketCount)
{
    m_Nodes = static_cast<dtSearchNode*>(navAllocate(sizeof(dtSearchNode) * size_t(capacity)));
    m_Buckets = static_cast<uint16_t*>(navAllocate(sizeof(uint16_t) * size_t(bucketCount)));
    m_Chain = static_cast<uint16_t*>(navAllocate(sizeof(uint16_t) * size_t(capacity)));
    if (failed())
        return;
    std::memset(m_Nodes, 0, sizeof(dtSearchNode) * size_t(capacity));
    // Bytes of 0xFF make every uint16_t kNullNodeIndex, so all buckets start empty.
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(bucketCount));
    std::memset(m_Chain, 0xFF, sizeof(uint16_t) * size_t(capacity));
}

dtSearchNodePool::~dtSearchNodePool()
{
    navFree(m_Nodes);
    navFree(m_Buckets);
    navFree(m_Chain);
}

// Resetting the buckets is enough, as acquire rewrites a slot's chain entry before a bucket leads
// to it.
void dtSearchNodePool::clear()
{
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_NodeCount = 0;
}

dtSearchNode* dtSearchNodePool::lookup(dtPolyRef ref) const
{
    const uint32_t bucket = hashPolyRef(ref) & uint32_t(m_BucketCount - 1);
    for (uint16_t i = m_Buckets[bucket]; i != kNullNodeIndex; i = m_Chain[i])
        if (m_Nodes[i].ref == ref)
            return &m_Nodes[i];
    return nullptr;
}

dtSearchNode* dtSearchNodePool::acquire(dtPolyRef ref)
{
    const uint32_t bucket = hashPolyRef(ref) & uint32_t(m_BucketCount - 1);
    for (uint16_t i = m_Buckets[bucket]; i != kNullNodeIndex; i = m_Chain[i])
        if (m_Nodes[i].ref == ref)
            return &m_Nodes[i];
    if (m_NodeCount >= uint32_t(m_Capacity))
        return nullptr;
    const uint16_t index = uint16_t(m_NodeCount++);
    dtSearchNode& node = m_Nodes[index];
    // Position is not reset and may be left from an earlier search, so the caller must write it.
    node.cost = 0.0f;
    node.total = 0.0f;
    node.packed = 0;
    node.ref = ref;
    m_Chain[index] = m_Buckets[bucket];
    m_Buckets[bucket] = index;
    return &node;
}

dtSearchOpenList::dtSearchOpenList(int capacity) : m_Capacity(capacity)
{
    m_Heap = static_cast<dtSearchNode**>(navAllocate(sizeof(dtSearchNode*) * size_t(capacity + 1)));
}

dtSearchOpenList::~dtSearchOpenList()
{
    navFree(m_Heap);
}

void dtSearchOpenList::push(dtSearchNode* node)
{
    // The heap holds each pool node at most once, so it never outgrows the pool.
    if (m_Size >= m_Capacity)
        return;
    m_Size++;
    siftUp(m_Size - 1, node);
}

dtSearchNode* dtSearchOpenList::pop()
{
    dtSearchNode* result = m_Heap[0];
    m_Size--;
    if (m_Size > 0)
        siftDown(0, m_Heap[m_Size]);
    return result;
}

void dtSearchOpenList::modify(dtSearchNode* node)
{
    // A popped node keeps its old heapIndex, so the slot must still hold this very node.
    const int index = int(node->heapIndex);
    if (index < m_Size && m_Heap[index] == node)
        siftUp(index, node);
}

void dtSearchOpenList::siftUp(int index, dtSearchNode* node)
{
    while (index > 0)
    {
        const int parent = (index - 1) / 2;
        if (!(node->total < m_Heap[parent]->total))
            break;
        place(index, m_Heap[parent]);
        index = parent;
    }
    place(index, node);
}

// Moves the hole down along the smaller children, then sifts the node up from there. Popping
// totals 1, 4, 2, 9, 5 lifts 2 to the root and leaves 2, 4, 5, 9.
void dtSearchOpenList::siftDown(int index, dtSearchNode* node)
{
    int child = index * 2 + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child]->total > m_Heap[child + 1]->total)
            child++;
        place(index, m_Heap[child]);
        index = child;
        child = index * 2 + 1;
    }
    siftUp(index, node);
}
