#include "Runtime/Core/ZelvoDefaultAllocator.h"

#include "Runtime/Core/HeapBlockHeader.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/LowLevelAllocator.h"

#include <algorithm>
#include <cstring>

namespace zelvodefault_detail
{
// Ownership is tested on 16-byte granules, so every block starts on one.
size_t EffectiveAlignment(size_t alignment)
{
    return alignment < 16 ? 16 : alignment;
}
}

ZelvoDefaultAllocator::ZelvoDefaultAllocator(const char* name) : BaseAllocator(name) {}

ZelvoDefaultAllocator::~ZelvoDefaultAllocator() = default;

bool ZelvoDefaultAllocator::RegisterBlock(void* block)
{
    size_t size = HeapBlockHeader::GetSize(block);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Owned.Mark(block, m_OverheadBytes))
        return false;
    AddBlockToStatistics(size, kBlockOverhead);
    m_ReservedBytes += size + kBlockOverhead;
    return true;
}

bool ZelvoDefaultAllocator::UnregisterBlock(void* block)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Owned.Clear(block, m_OverheadBytes))
        return false;
    size_t size = HeapBlockHeader::GetSize(block);
    RemoveBlockFromStatistics(size, kBlockOverhead);
    m_ReservedBytes -= size + kBlockOverhead;
    return true;
}

void* ZelvoDefaultAllocator::Allocate(size_t size, size_t alignment)
{
    alignment = zelvodefault_detail::EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* block = HeapBlockHeader::Place(raw, size, alignment);
    if (!RegisterBlock(block))
    {
        // A block the bitmap cannot track could never be freed safely.
        LowLevelAllocator::Free(raw);
        return nullptr;
    }
    return block;
}

void* ZelvoDefaultAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    alignment = zelvodefault_detail::EffectiveAlignment(alignment);
    size_t rawSize;
    if (!HeapBlockHeader::GetRawSize(size, alignment, &rawSize))
        return nullptr;

    size_t oldSize = HeapBlockHeader::GetSize(block);
    uint32_t oldPad = HeapBlockHeader::GetPad(block);
    void* raw = HeapBlockHeader::GetRawStart(block);
    if (!UnregisterBlock(block))
        return nullptr;

    char* newRaw = static_cast<char*>(LowLevelAllocator::Realloc(raw, rawSize));
    if (newRaw == nullptr)
    {
        RegisterBlock(block);
        return nullptr;
    }
    uint32_t newPad = HeapBlockHeader::ComputePad(newRaw, alignment);
    if (newPad != oldPad)
        std::memmove(newRaw + 4 + newPad, newRaw + 4 + oldPad, std::min(oldSize, size));
    void* newBlock = HeapBlockHeader::Place(newRaw, size, alignment);
    // The old block is gone now; when the bitmap has no room to track the new
    // one, it is still handed back (it will leak on free, never be misused).
    if (!RegisterBlock(newBlock))
        ErrorString("ZelvoDefaultAllocator could not track a reallocated block");
    return newBlock;
}

void ZelvoDefaultAllocator::Deallocate(void* block)
{
    if (block != nullptr && !TryDeallocate(block))
        ErrorString("ZelvoDefaultAllocator was asked to free a block it does not own; it was left alone");
}

bool ZelvoDefaultAllocator::TryDeallocate(void* block)
{
    if (block == nullptr || !UnregisterBlock(block))
        return false;
    LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(block));
    return true;
}

bool ZelvoDefaultAllocator::Contains(const void* pointer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Owned.IsMarked(pointer);
}

void ZelvoDefaultAllocator::FrameMaintenance(bool)
{
    bool overflowed;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        overflowed = m_Owned.TakeOverflowNotice();
    }
    if (overflowed)
        LogOwnershipOverflow();
}

size_t ZelvoDefaultAllocator::GetAllocatedBytes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return BaseAllocator::GetAllocatedBytes();
}

size_t ZelvoDefaultAllocator::GetUsedBytesWithOverhead() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return BaseAllocator::GetUsedBytesWithOverhead();
}

size_t ZelvoDefaultAllocator::GetReservedBytes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return BaseAllocator::GetReservedBytes();
}

size_t ZelvoDefaultAllocator::GetPeakAllocatedBytes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return BaseAllocator::GetPeakAllocatedBytes();
}

size_t ZelvoDefaultAllocator::GetBlockSize(const void* block) const
{
    return HeapBlockHeader::GetSize(block);
}

const void* ZelvoDefaultAllocator::FindBlockHeader(const void* pointer) const
{
    return pointer;
}
