/*
 * Lends one process-wide block to requests of exactly 8 MiB and allocates a separate buffer for
 * the rest. The block is allocated on the first such request and kept between uses. One mutex
 * guards its pointer and its in-use flag, and the free path recognizes it by address.
 */
#include "Runtime/WebStream/LzmaDictionaryAllocator.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StaticInitializers.h"

namespace
{
struct SharedDictionary
{
    Mutex mutex;
    void* block = nullptr;
    bool inUse = false;
};

SharedDictionary& GetSharedDictionary()
{
    static SharedDictionary shared;
    return shared;
}

void* AllocateDictionaryBuffer(size_t size)
{
    return AllocateWithLabel(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory);
}

// Initializing this constant is what registers the release as a cleanup call.
const bool g_SharedDictionaryRegistered = RegisterStaticInitAndCleanup(nullptr, nullptr, ReleaseLzmaSharedDictionary, 0);
}

void* LzmaDictionaryAllocate(size_t size)
{
    if (size == kLzmaSharedDictionarySize)
    {
        SharedDictionary& shared = GetSharedDictionary();
        Mutex::AutoLock lock(shared.mutex);
        if (!shared.inUse)
        {
            if (shared.block == nullptr)
                shared.block = AllocateDictionaryBuffer(size);
            if (shared.block != nullptr)
            {
                shared.inUse = true;
                return shared.block;
            }
        }
    }
    // Also reached by an 8 MiB request while the shared block is lent out or could not be
    // allocated.
    return AllocateDictionaryBuffer(size);
}

void LzmaDictionaryFree(void* block)
{
    // A null would otherwise match the shared pointer before its first allocation.
    if (block == nullptr)
        return;
    SharedDictionary& shared = GetSharedDictionary();
    {
        Mutex::AutoLock lock(shared.mutex);
        if (block == shared.block)
        {
            shared.inUse = false;
            return;
        }
    }
    FreeWithLabel(block, kMemFile);
}

void ReleaseLzmaSharedDictionary()
{
    SharedDictionary& shared = GetSharedDictionary();
    Mutex::AutoLock lock(shared.mutex);
    // A block still lent out is left alone, since a decoder may be using it.
    if (shared.block == nullptr || shared.inUse)
        return;
    FreeWithLabel(shared.block, kMemFile);
    shared.block = nullptr;
}
