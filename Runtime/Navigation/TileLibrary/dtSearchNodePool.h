#pragma once
// The nodes of a search: a fixed pool with a hash from polygon reference to node, and the open
// list, a binary min-heap on the node total. Nothing is allocated while a search runs.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"

inline constexpr uint32_t kNodeParentMask = 0x3FFFFFFFu;
inline constexpr uint32_t kNodeOpen = 0x40000000u;
inline constexpr uint32_t kNodeClosed = 0x80000000u;
inline constexpr uint16_t kNullNodeIndex = 0xFFFF;

struct dtSearchNode
{
    float position[3];
    float cost;
    // cost + heuristic
    float total;
    // Bits 0-29: index + 1 of the parent node (0 none); bit 30 open; bit 31 closed.
    uint32_t packed;
    dtPolyRef ref;
    // The node's place in the open list while it is open.
    uint32_t heapIndex;

    uint32_t parentIndex() const { return packed & kNodeParentMask; }
    void setParentIndex(uint32_t indexPlusOne) { packed = (packed & ~kNodeParentMask) | (indexPlusOne & kNodeParentMask); }
    bool isOpen() const { return (packed & kNodeOpen) != 0; }
    bool isClosed() const { return (packed & kNodeClosed) != 0; }
};

class dtSearchNodePool
{
public:
    // capacity at most 65535; bucketCount a power of two. failed() when memory ran out.
    dtSearchNodePool(int capacity, int bucketCount);
    ~dtSearchNodePool();
    dtSearchNodePool(const dtSearchNodePool&) = delete;
    dtSearchNodePool& operator=(const dtSearchNodePool&) = delete;

    bool failed() const { return m_Nodes == nullptr || m_Buckets == nullptr || m_Chain == nullptr; }
    void clear();
    dtSearchNode* lookup(dtPolyRef ref) const;
    // The existing node of ref, or a fresh one (cost, total and packed word 0); null when full.
    dtSearchNode* acquire(dtPolyRef ref);

    uint32_t indexPlusOneOf(const dtSearchNode* node) const { return node != nullptr ? uint32_t(node - m_Nodes) + 1 : 0; }
    dtSearchNode* nodeAtIndexPlusOne(uint32_t indexPlusOne) const
    {
        return indexPlusOne != 0 ? &m_Nodes[indexPlusOne - 1] : nullptr;
    }
    int capacity() const { return m_Capacity; }
    uint32_t nodeCount() const { return m_NodeCount; }

private:
    dtSearchNode* m_Nodes = nullptr;
    uint16_t* m_Buckets = nullptr;
    uint16_t* m_Chain = nullptr;
    int m_Capacity = 0;
    int m_BucketCount = 0;
    uint32_t m_NodeCount = 0;
};

class dtSearchOpenList
{
public:
    explicit dtSearchOpenList(int capacity);
    ~dtSearchOpenList();
    dtSearchOpenList(const dtSearchOpenList&) = delete;
    dtSearchOpenList& operator=(const dtSearchOpenList&) = delete;

    bool failed() const { return m_Heap == nullptr; }
    void clear() { m_Size = 0; }
    bool empty() const { return m_Size == 0; }
    int size() const { return m_Size; }
    dtSearchNode* top() const { return m_Heap[0]; }
    void push(dtSearchNode* node);
    dtSearchNode* pop();
    // After the open node's total went down: sifts it up from its place.
    void modify(dtSearchNode* node);
    dtSearchNode* at(int index) const { return m_Heap[index]; }

private:
    void siftUp(int index, dtSearchNode* node);
    void siftDown(int index, dtSearchNode* node);
    void place(int index, dtSearchNode* node)
    {
        m_Heap[index] = node;
        node->heapIndex = uint32_t(index);
    }

    dtSearchNode** m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

// The node pool's hash of a reference.
uint32_t hashPolyRef(dtPolyRef ref);
