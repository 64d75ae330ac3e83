#pragma once
// The allocator handed to the character-controller library: straight to the
// C library's heap, outside the engine's memory manager.

#include <cstdlib>

#include "Platform/Physics3D/UserAllocator.h"

class ControllerManagerAllocator : public physics3d::UserAllocator
{
public:
    void* malloc(size_t size) override { return std::malloc(size); }
    void* realloc(void* block, size_t size) override { return std::realloc(block, size); }
    void free(void* block) override { std::free(block); }
};
