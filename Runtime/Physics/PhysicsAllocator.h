#pragma once
// The allocator handed to the physics kit: every block comes from the engine's
// memory manager under the physics label, 16-byte aligned.

#include "Platform/Physics3D/UserAllocator.h"

class PhysicsAllocator : public physics3d::UserAllocator
{
public:
    void* malloc(size_t size) override;
    void* realloc(void* block, size_t size) override;
    void free(void* block) override;
};
