#include "Runtime/Core/IphoneNewLabelAllocator.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/OwnershipBitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

IphoneNewLabelAllocator::~IphoneNewLabelAllocator() = default;

bool IphoneNewLabelAllocator::Track(void* block)
{
    return m_Owned.Mark(block);
}

bool IphoneNewLabelAllocator::Untrack(void* block)
{
    return m_Owned.Clear(block);
}

void* IphoneNewLabelAllocator::SystemAllocate(size_t size, size_t alignment)
{
    // No object can be larger than this; such a request is a failure, not a
    // question for the system heap.
    if (size > static_cast<size_t>(PTRDIFF_MAX))
        return nullptr;
    // The bitmap tracks 16-byte granules, so every block starts on one.
    if (alignment < 16)
        alignment = 16;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t))
    {
        // The system heap's own alignment: the aligned entry would only pass it on.
        block = std::malloc(size);
        if (block == nullptr)
            return nullptr;
    }
    else if (posix_memalign(&block, alignment, size) != 0)
    {
        return nullptr;
    }
    m_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (!Track(block))
    {
        std::free(block);
        return nullptr;
    }
    return block;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    return SystemAllocate(size, alignment);
}

void* IphoneNewLabelAllocator::Reallocate(void* block, size_t size, size_t alignment)
{
    // Always a fresh block and a copy: a system realloc to size 0 would free
    // the block while the caller still holds it.
    void* newBlock = SystemAllocate(size, alignment);
    if (newBlock == nullptr)
        return nullptr;
    if (block != nullptr)
    {
        std::memcpy(newBlock, block, std::min(size, GetMallocSize(block)));
        Deallocate(block);
    }
    return newBlock;
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    if (block != nullptr && !TryDeallocate(block))
        ErrorString("IphoneNewLabelAllocator was asked to free a block it does not own; it was left alone");
}

bool IphoneNewLabelAllocator::TryDeallocate(void* block)
{
    if (block == nullptr || !Untrack(block))
        return false;
    std::free(block);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    return m_Owned.IsMarked(pointer);
}

size_t IphoneNewLabelAllocator::GetBlockSize(const void* block) const
{
    return GetMallocSize(block);
}

size_t IphoneNewLabelAllocator::GetMallocSize(const void* block) const
{
    return malloc_usable_size(const_cast<void*>(block));
}
