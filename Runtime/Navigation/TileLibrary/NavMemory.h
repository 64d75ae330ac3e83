#pragma once
// Where every structure of the tile library comes from: 16-byte aligned blocks under the memory
// label "Navigation". The hooks can be replaced (tests count or refuse allocations); by default
// they go to the engine allocator.

#include <cstddef>

struct NavMemoryHooks
{
    void* (*allocate)(size_t size) = nullptr;
    void* (*reallocate)(void* block, size_t size) = nullptr;
    void (*release)(void* block) = nullptr;
};

void* navAllocate(size_t size);
// Keeps the contents up to the smaller size; null (block unchanged) when no memory is left.
void* navReallocate(void* block, size_t size);
// A null block is ignored.
void navFree(void* block);

// Installs hooks (members left null use the engine allocator); answers the previous ones.
NavMemoryHooks SetNavMemoryHooks(const NavMemoryHooks& hooks);
