/*
 * Serves short-lived blocks from one buffer used as a stack, where each block's header holds its
 * size and the block below it. Requests that do not fit go to an overflow allocator, whose peak
 * use later decides how far FrameMaintenance enlarges the buffer. Freeing the top pops it together
 * with freed blocks directly beneath; freeing a deeper block only marks it. Blocks passed to
 * DeferDeallocate wait in atomic slots until a reclaim, which the full paths run before they look
 * at the top.
 */
#include "Runtime/Core/StackAllocator.h"

#include <cstring>

#include "Runtime/Core/LowLevelAllocator.h"
#include "Runtime/Core/MemoryManager.h"

static_assert(sizeof(StackAllocator::BlockHeader) == StackAllocator::kHeaderSize, "header room");

namespace stackalloc_detail
{
constexpr size_t kLinearGrowthStep = 1024 * 1024;

inline uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    // The alignment must be a power of two for the mask to work: 100 aligned to 16 is 115 with the
    // low four bits cleared, 112.
    return (value + alignment - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
}

inline size_t AlignSizeUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

inline size_t OverflowAlignment(size_t alignment)
{
    // The overflow allocator is asked for at least 16: 4 becomes 16, and 64 stays 64.
    return AlignSizeUp(alignment, 16);
}
}

using namespace stackalloc_detail;

StackAllocator::StackAllocator(size_t bufferSize, const char* name, BaseAllocator* overflowAllocator)
    : BaseAllocator(name), m_Buffer(nullptr), m_BufferSize(0), m_OverflowAllocator(overflowAllocator)
{
    // A null buffer is tolerated: the buffer tests then fail and requests go to the overflow
    // allocator.
    UseBuffer(static_cast<char*>(LowLevelAllocator::Malloc(bufferSize)), bufferSize);
}

StackAllocator::~StackAllocator()
{
    // Blocks handed to the overflow allocator stay with it.
    LowLevelAllocator::Free(m_Buffer);
}

BaseAllocator* StackAllocator::GetOverflowAllocator() const
{
    if (m_OverflowAllocator != nullptr)
        return m_OverflowAllocator;
    return GetMemoryManager().GetAllocatorForLabel(kMemTempOverflow);
}

char* StackAllocator::GetStackEnd() const
{
    if (m_Top == nullptr)
        return m_Buffer;
    // The size sits above the freed bit, hence the shift. The result is the exact end of the top
    // block, not yet rounded for the next one.
    return m_Top + (HeaderOf(m_Top)->sizeWord >> 1);
}

void StackAllocator::SetTop(char* top)
{
    m_Top = top;
    // The free start is derived from the top block's size, so SetTop must also run when that size
    // changes while the top stays the same.
    m_FreeStart = FreeStartAbove(top);
}

void StackAllocator::UseBuffer(char* buffer, size_t size)
{
    m_Buffer = buffer;
    m_BufferSize = size;
    m_ReservedBytes = size;
    // A header keeps its block's size in 32 bits: the inline path stays below 4 GiB.
    size_t inlineSize = size < UINT32_MAX ? size : UINT32_MAX;
    m_BufferEnd = buffer != nullptr ? buffer + inlineSize : nullptr;
    m_MarkedFreed = 0;
    m_IrregularTop = nullptr;
    SetTop(nullptr);
}

bool StackAllocator::IsInBuffer(const void* pointer) const
{
    const char* at = static_cast<const char*>(pointer);
    // Tests against the full size rather than m_BufferEnd, because the full path may place blocks
    // beyond the inline limit.
    return m_Buffer != nullptr && at >= m_Buffer && at < m_Buffer + m_BufferSize;
}

bool StackAllocator::IsEmpty()
{
    // Blocks waiting in the deferred slots would otherwise make a finished stack look occupied.
    ReclaimDeferredIfAny();
    return m_Top == nullptr;
}

void* StackAllocator::AllocateFullPath(size_t size, size_t alignment)
{
    ReclaimDeferredIfAny();
    uintptr_t start = AlignUp(reinterpret_cast<uintptr_t>(GetStackEnd()), alignment);
    size_t headerRoom = AlignSizeUp(kHeaderSize, alignment);
    uintptr_t bufferStart = reinterpret_cast<uintptr_t>(m_Buffer);
    // The offset is compared with the buffer size first, so the unsigned subtraction on the next
    // line cannot wrap. For example, with a 16-byte header, alignment 16 and the stack ending at
    // offset 100, a 40-byte request starts at 112, has its block at 128 and needs 64 bytes from
    // 112 on.
    if (m_Buffer != nullptr && size <= kMaxBlockSize && start - bufferStart < m_BufferSize &&
        m_BufferSize - (start - bufferStart) >= AlignSizeUp(size + headerRoom, alignment))
    {
        char* block = reinterpret_cast<char*>(start + headerRoom);
        BlockHeader* header = HeaderOf(block);
        // Rounding to a larger alignment can put the header somewhere other than the expected free
        // start, and the stack records how far such a layout reaches.
        if (reinterpret_cast<char*>(header) != m_FreeStart)
            MarkIrregularUpTo(block);
        // The old top has to be saved here before SetTop replaces it; this link is the only way
        // back down the stack.
        header->previousTop = m_Top;
        header->sizeWord = static_cast<uint32_t>(size) << 1;
        SetTop(block);
        CountBufferBlock(size);
        return block;
    }
    return AllocateOverflow(size, alignment);
}

void* StackAllocator::AllocateOverflow(size_t size, size_t alignment)
{
    BaseAllocator* overflow = GetOverflowAllocator();
    if (overflow == nullptr)
        return nullptr;
    void* block = overflow->Allocate(size, OverflowAlignment(alignment));
    if (block == nullptr)
        return nullptr;
    // Charges the size the overflow allocator reports, not the size requested, so that the same
    // query on release takes off the matching amount and the sum can return to zero.
    m_OverflowBytes += static_cast<ptrdiff_t>(overflow->GetBlockSize(block));
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
    return block;
}

void StackAllocator::DeallocateFullPath(void* block)
{
    if (block == nullptr)
        return;
    // Reclaiming first may pop blocks above this one and make it the top, so it can be popped
    // instead of marked.
    ReclaimDeferredIfAny();
    if (block == m_Top)
    {
        ReleaseTop();
        return;
    }
    if (IsInBuffer(block))
    {
        BlockHeader* header = HeaderOf(block);
        // A block already marked is left as it is.
        if ((header->sizeWord & kFreedBit) == 0)
            MarkFreed(header);
        return;
    }
    BaseAllocator* overflow = GetOverflowAllocator();
    // A pointer that neither the buffer nor the overflow allocator knows is ignored.
    if (overflow == nullptr || !overflow->Contains(block))
        return;
    m_OverflowBytes -= static_cast<ptrdiff_t>(overflow->GetBlockSize(block));
    overflow->Deallocate(block);
}

// Pops the top and every block below it that was already freed.
void StackAllocator::ReleaseTop()
{
    // With A, B and C stacked and B freed earlier, releasing C makes B the top, and the sweep then
    // drops B and stops at A.
    BlockHeader* header = HeaderOf(m_Top);
    UncountBufferBlock(header->sizeWord >> 1);
    SetTop(header->previousTop);
    SweepFreedBelowTop();
}

void StackAllocator::SweepFreedBelowTop()
{
    char* top = m_Top;
    while (top != nullptr && (HeaderOf(top)->sizeWord & kFreedBit) != 0)
    {
        top = HeaderOf(top)->previousTop;
        m_MarkedFreed -= 1;
    }
    SetTop(top);
    // An empty stack has no irregular stretch left to remember.
    if (top == nullptr)
        m_IrregularTop = nullptr;
}

bool StackAllocator::IsLiveBufferBlock(const void* pointer)
{
    if (m_Top == nullptr || !IsInBuffer(pointer))
        return false;
    // Blocks lie at falling addresses from the top down.
    for (char* block = m_Top; block != nullptr && block >= pointer; block = HeaderOf(block)->previousTop)
    {
        // Addresses are matched against the chain of real blocks, so no header is read in front of
        // an unverified pointer. The cost grows with the number of blocks above it.
        if (block == pointer)
            return (HeaderOf(block)->sizeWord & kFreedBit) == 0;
    }
    return false;
}

bool StackAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    if (pointer == m_Top)
        return true;
    if (IsInBuffer(pointer))
        return IsLiveBufferBlock(pointer);
    return OverflowContains(pointer);
}

bool StackAllocator::OverflowContains(const void* pointer) const
{
    BaseAllocator* overflow = GetOverflowAllocator();
    return overflow != nullptr && overflow->Contains(pointer);
}

size_t StackAllocator::GetBlockSize(const void* block) const
{
    // An address inside the buffer must be the start of a block, since its size is read from the
    // header. A pointer unknown to both places gives 0.
    if (!IsInBuffer(block))
    {
        BaseAllocator* overflow = GetOverflowAllocator();
        return overflow != nullptr && overflow->Contains(block) ? overflow->GetBlockSize(block) : 0;
    }
    return HeaderOf(block)->sizeWord >> 1;
}

bool StackAllocator::CanResizeInPlace(char* block, size_t size, size_t alignment) const
{
    size_t oldSize = HeaderOf(block)->sizeWord >> 1;
    if (size > kMaxBlockSize)
        return false;
    // Another block's header follows any block but the top, so those can only shrink or keep their
    // size.
    if (block != m_Top && size > oldSize)
        return false;
    if (reinterpret_cast<uintptr_t>(block) % alignment != 0)
        return false;
    uintptr_t end = AlignUp(reinterpret_cast<uintptr_t>(GetStackEnd()), alignment);
    // Signed, because rounding the end up can pass the end of the buffer and make the room
    // negative.
    ptrdiff_t room = static_cast<ptrdiff_t>(m_BufferSize) - static_cast<ptrdiff_t>(end - reinterpret_cast<uintptr_t>(m_Buffer));
    size_t freeRoom = room > 0 ? static_cast<size_t>(room) : 0;
    // A 100-byte top with 512 bytes free above its rounded end can become at most 611 bytes. With
    // no room left, only a strictly smaller size passes.
    return size < oldSize + freeRoom;
}

void* StackAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    ReclaimDeferredIfAny();
    if (!IsInBuffer(block))
        return ReallocateOverflow(block, size, alignment);

    char* at = static_cast<char*>(block);
    BlockHeader* header = HeaderOf(at);
    size_t oldSize = header->sizeWord >> 1;
    if (CanResizeInPlace(at, size, alignment))
    {
        header->sizeWord = (static_cast<uint32_t>(size) << 1) | (header->sizeWord & kFreedBit);
        // The top keeps its address but not its end, so the free start is computed again.
        if (at == m_Top)
            SetTop(at);
        else
            MarkIrregularUpTo(m_Top);  // the block above no longer starts at this one's rounded end
        if (size >= oldSize)
            AddRequestedBytes(size - oldSize);
        else
            RemoveRequestedBytes(oldSize - size);
        return block;
    }

    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    // Copies the smaller of the two sizes. The old block is released only afterwards; if the new
    // one lies above it in the buffer, the old one is just marked and its space returns with a
    // later pop.
    std::memcpy(moved, block, oldSize < size ? oldSize : size);
    Deallocate(block);
    return moved;
}

void* StackAllocator::ReallocateOverflow(void* block, size_t size, size_t alignment)
{
    BaseAllocator* overflow = GetOverflowAllocator();
    if (overflow == nullptr)
        return nullptr;
    // Must be read before the reallocation, after which the old block may no longer exist.
    ptrdiff_t oldBytes = static_cast<ptrdiff_t>(overflow->GetBlockSize(block));
    void* moved = overflow->Reallocate(block, size, OverflowAlignment(alignment));
    if (moved == nullptr)
        return nullptr;
    m_OverflowBytes += static_cast<ptrdiff_t>(overflow->GetBlockSize(moved)) - oldBytes;
    if (m_OverflowBytes > m_PeakOverflowBytes)
        m_PeakOverflowBytes = m_OverflowBytes;
    return moved;
}

size_t StackAllocator::GrowBufferSize(size_t target)
{
    size_t size = 1;
    // Doubles up to 2 MiB, then adds 1 MiB at a time: a target of 100000 gives 131072, and 2.5 MiB
    // gives 3 MiB.
    while (size < target)
        size = size <= kLinearGrowthStep ? size * 2 : size + kLinearGrowthStep;
    return size;
}

void StackAllocator::FrameMaintenance(bool)
{
    // The buffer may be replaced only while no block lives in it or in the overflow, and only if
    // something overflowed since the last growth.
    if (!IsEmpty() || m_OverflowBytes != 0 || m_PeakOverflowBytes <= 0)
        return;
    // A 1 MiB buffer with a 600 KiB peak has a target of 1624 KiB and grows to 2 MiB.
    size_t newSize = GrowBufferSize(m_BufferSize + static_cast<size_t>(m_PeakOverflowBytes));
    m_OverflowBytes = 0;
    m_PeakOverflowBytes = 0;
    LowLevelAllocator::Free(m_Buffer);
    UseBuffer(static_cast<char*>(LowLevelAllocator::Malloc(newSize)), newSize);
}

void StackAllocator::SetBlockSize(size_t size)
{
    if (!IsEmpty())
        return;
    // The contents of an empty stack do not matter, only the size.
    void* resized = LowLevelAllocator::Realloc(m_Buffer, size);
    // On failure the recorded buffer and size stay unchanged.
    if (resized == nullptr)
        return;
    UseBuffer(static_cast<char*>(resized), size);
}

bool StackAllocator::DeferDeallocate(void* block)
{
    for (std::atomic<void*>& slot : m_Deferred)
    {
        void* expected = nullptr;
        // Claims the first empty slot atomically, so two threads cannot take the same one. The
        // strong form matters because each slot is tried once. When all are taken the result is
        // false and the block remains the caller's to free.
        if (slot.compare_exchange_strong(expected, block))
        {
            m_DeferredCount.fetch_add(1);
            return true;
        }
    }
    return false;
}

void StackAllocator::ReclaimDeferredBlocks()
{
    for (std::atomic<void*>& slot : m_Deferred)
    {
        // Takes the pointer and empties the slot in one step, so a deferred block is handled once
        // and the slot can be reused at once.
        void* block = slot.exchange(nullptr);
        if (block == nullptr)
            continue;
        m_DeferredCount.fetch_sub(1);
        // Only a block still live in this stack is freed; anything else was
        // a stale pointer.
        if (IsLiveBufferBlock(block))
        {
            // A block deeper in the stack is only marked here; it goes when the blocks above it
            // are popped.
            if (block == m_Top)
                ReleaseTop();
            else
            {
                MarkFreed(HeaderOf(block));
            }
        }
    }
}
