/*
 * Sends the tile library's allocations through one replaceable set of function pointers. The three
 * public calls look up the current hooks each time, so a replacement takes effect from the next
 * call, even for blocks obtained earlier.
 */
#include "Runtime/Navigation/TileLibrary/NavMemory.h"

#include "Runtime/Core/MemoryManager.h"

namespace navmemory_detail
{
constexpr size_t kNavigationAlignment = 16;

void* EngineAllocate(size_t size)
{
    return AllocateWithLabel(size, kNavigationAlignment, kMemNavigation, kAllocateOptionNone, "", __LINE__);
}

void* EngineReallocate(void* block, size_t size)
{
    return ReallocateWithLabel(block, size, kNavigationAlignment, kMemNavigation, kAllocateOptionNone, "", __LINE__);
}

void EngineFree(void* block)
{
    FreeWithLabel(block, kMemNavigation);
}

NavMemoryHooks& Hooks()
{
    // A local static is built on first use, so allocation works even during static initialisation.
    static NavMemoryHooks hooks{&EngineAllocate, &EngineReallocate, &EngineFree};
    return hooks;
}
}  // namespace navmemory_detail

using namespace navmemory_detail;

void* navAllocate(size_t size)
{
    return Hooks().allocate(size);
}

void* navReallocate(void* block, size_t size)
{
    return Hooks().reallocate(block, size);
}

void navFree(void* block)
{
    // Checked here so that a release hook is never handed null.
    if (block != nullptr)
        Hooks().release(block);
}

NavMemoryHooks SetNavMemoryHooks(const NavMemoryHooks& hooks)
{
    // Copied before the members are overwritten, so a caller can pass it back to restore them.
    NavMemoryHooks previous = Hooks();
    Hooks().allocate = hooks.allocate != nullptr ? hooks.allocate : &EngineAllocate;
    Hooks().reallocate = hooks.reallocate != nullptr ? hooks.reallocate : &EngineReallocate;
    Hooks().release = hooks.release != nullptr ? hooks.release : &EngineFree;
    return previous;
}
