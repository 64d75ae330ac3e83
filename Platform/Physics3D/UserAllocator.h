#pragma once
// The allocator the kit takes its memory from. The engine hands one in when it
// creates the SDK; it must outlive every block the kit allocated through it.

#include <cstddef>

namespace physics3d
{
class UserAllocator
{
public:
    virtual ~UserAllocator() = default;
    virtual void* malloc(size_t size) = 0;
    virtual void* realloc(void* block, size_t size) = 0;
    virtual void free(void* block) = 0;
};
}
