/*
 * Supplies the default behaviour of an allocator: size queries answer from the protected counters
 * that derived classes update, while checks succeed and optional hooks do nothing. A derived class
 * must provide allocation, deallocation and the ownership test itself.
 */
#include "Runtime/Core/BaseAllocator.h"

BaseAllocator::BaseAllocator(const char* name) : m_Name(name) {}

BaseAllocator::~BaseAllocator() = default;

void* BaseAllocator::Reallocate(void*, size_t, size_t)
{
    return nullptr;
}

// Ownership test and free are two separate virtual calls, with no lock taken here to hold them
// together.
bool BaseAllocator::TryDeallocate(void* block)
{
    if (!Contains(block))
        return false;
    Deallocate(block);
    return true;
}

bool BaseAllocator::IsUsable()
{
    return true;
}

bool BaseAllocator::VerifyHeap()
{
    return true;
}

bool BaseAllocator::VerifyPointer(const void*)
{
    return true;
}

size_t BaseAllocator::GetAllocatedBytes() const
{
    return m_RequestedBytes;
}

// Counts requested bytes plus bookkeeping; reserved memory not handed out is left to
// GetReservedBytes.
size_t BaseAllocator::GetUsedBytesWithOverhead() const
{
    return m_RequestedBytes + m_OverheadBytes;
}

size_t BaseAllocator::GetReservedBytes() const
{
    return m_ReservedBytes;
}

size_t BaseAllocator::GetPeakAllocatedBytes() const
{
    return m_PeakRequestedBytes;
}

void BaseAllocator::GetFreeBlockHistogram(int32_t*, int) {}

void BaseAllocator::GetUsedBlockHistogram(int32_t*, int) {}

size_t BaseAllocator::GetBlockSize(const void*) const
{
    return 0;
}

const void* BaseAllocator::FindBlockHeader(const void*) const
{
    return nullptr;
}

const char* BaseAllocator::GetName() const
{
    return m_Name;
}

void BaseAllocator::AttachThread(BaseAllocator*) {}

void BaseAllocator::DetachThread() {}

void BaseAllocator::FrameMaintenance(bool) {}

// Falls with each block removed from the statistics, unlike GetAllocationCount.
int BaseAllocator::GetLiveBlockCount() const
{
    return m_LiveBlocks;
}

size_t BaseAllocator::GetOverheadBytes() const
{
    return m_OverheadBytes;
}
