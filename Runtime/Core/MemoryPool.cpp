#include "Runtime/Core/MemoryPool.h"

#include <cstring>
#include <new>

#include "Runtime/Core/AddressPoisoning.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StaticInitializers.h"
#include "Runtime/Core/StringUtility.h"

namespace memorypool_detail
{
constexpr uint32_t kMinBlockSize = sizeof(void*);
constexpr size_t kBubbleAlignment = 16;

// A block size need not be a multiple of the pointer size, so the link in a
// free block may be unaligned: copy it bytewise.
inline void* NextOf(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNext(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
}

using namespace memorypool_detail;

MemoryPool::MemoryPool(bool, const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize > static_cast<int>(kMinBlockSize) ? static_cast<uint32_t>(blockSize) : kMinBlockSize),
      m_BubbleSize(bubbleSize > 0 ? static_cast<uint32_t>(bubbleSize) : 0),
      m_BlocksPerBubble(m_BubbleSize / m_BlockSize), m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                 static_cast<int>(size), static_cast<int>(m_BlockSize)));
        return nullptr;
    }
    if (m_FreeHead == nullptr)
    {
        AllocNewBubble();
        if (m_FreeHead == nullptr)
            return nullptr;
    }
    void* block = m_FreeHead;
    UnpoisonAddressRange(block, m_BlockSize);
    m_FreeHead = NextOf(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    SetNext(block, m_FreeHead);
    m_FreeHead = block;
    PoisonAddressRange(block, m_BlockSize);
}

bool MemoryPool::GrowBubbleList()
{
    if (m_BubbleCount < m_BubbleCapacity)
        return true;
    size_t capacity = m_BubbleCapacity == 0 ? 1 : m_BubbleCapacity * 2;
    void* grown = ReallocateWithLabel(m_Bubbles, capacity * sizeof(void*), kBubbleAlignment, m_Label,
                                      kAllocateOptionReturnNullIfOutOfMemory);
    if (grown == nullptr)
        return false;
    m_Bubbles = static_cast<void**>(grown);
    m_BubbleCapacity = capacity;
    return true;
}

void MemoryPool::AllocNewBubble()
{
    // A bubble smaller than one block would hold nothing.
    if (!m_AllowGrowth || m_BlocksPerBubble == 0)
        return;
    char* bubble = static_cast<char*>(
        AllocateWithLabel(m_BubbleSize, kBubbleAlignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory));
    if (bubble == nullptr || !GrowBubbleList())
    {
        FreeWithLabel(bubble, m_Label);
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles[m_BubbleCount++] = bubble;

    for (uint32_t i = 0; i + 1 < m_BlocksPerBubble; ++i)
        SetNext(bubble + i * m_BlockSize, bubble + (i + 1) * m_BlockSize);
    SetNext(bubble + (m_BlocksPerBubble - 1) * m_BlockSize, m_FreeHead);
    m_FreeHead = bubble;
    PoisonAddressRange(bubble, m_BubbleSize);
}

void MemoryPool::DeallocateAll()
{
    for (size_t i = 0; i < m_BubbleCount; ++i)
    {
        UnpoisonAddressRange(m_Bubbles[i], m_BubbleSize);
        FreeWithLabel(m_Bubbles[i], m_Label);
    }
    FreeWithLabel(m_Bubbles, m_Label);
    m_Bubbles = nullptr;
    m_BubbleCount = 0;
    m_BubbleCapacity = 0;
    m_FreeHead = nullptr;
}

namespace memorypool_registry
{
// The global pool list; its storage uses the pool-allocation label.
struct PoolList
{
    MemoryPool** pools = nullptr;
    size_t count = 0;
    size_t capacity = 0;
};

PoolList* g_PoolList = nullptr;

void CreatePoolList()
{
    if (g_PoolList == nullptr)
        g_PoolList = NewObject<PoolList>(kMemPoolAlloc);
}

void DestroyPoolList()
{
    if (g_PoolList == nullptr)
        return;
    for (size_t i = 0; i < g_PoolList->count; ++i)
        delete g_PoolList->pools[i];
    FreeWithLabel(g_PoolList->pools, kMemPoolAlloc);
    DeleteObject(g_PoolList, kMemPoolAlloc);
    g_PoolList = nullptr;
}

const bool g_Registered = RegisterStaticInitAndCleanup(nullptr, CreatePoolList, DestroyPoolList, 0);
}

void RegisterMemoryPool(MemoryPool* pool)
{
    using namespace memorypool_registry;
    CreatePoolList();
    if (g_PoolList == nullptr || pool == nullptr)
        return;
    if (g_PoolList->count == g_PoolList->capacity)
    {
        size_t capacity = g_PoolList->capacity == 0 ? 8 : g_PoolList->capacity * 2;
        void* grown = ReallocateWithLabel(g_PoolList->pools, capacity * sizeof(MemoryPool*), kBubbleAlignment,
                                          kMemPoolAlloc);
        if (grown == nullptr)
            return;
        g_PoolList->pools = static_cast<MemoryPool**>(grown);
        g_PoolList->capacity = capacity;
    }
    g_PoolList->pools[g_PoolList->count++] = pool;
}
