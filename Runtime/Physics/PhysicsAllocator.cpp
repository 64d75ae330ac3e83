/*
 * Forwards the kit's memory calls to the engine's labelled functions, with one label for all three
 * so that a block is freed under the label it was allocated with.
 */
#include "Runtime/Physics/PhysicsAllocator.h"

#include "Runtime/Core/MemoryManager.h"

namespace physicsallocator_detail
{
// Shared by malloc and realloc, so a block that moves while growing keeps its alignment.
constexpr size_t kKitAlignment = 16;
}

void* PhysicsAllocator::malloc(size_t size)
{
    return AllocateWithLabel(size, physicsallocator_detail::kKitAlignment, kMemPhysics);
}

void* PhysicsAllocator::realloc(void* block, size_t size)
{
    return ReallocateWithLabel(block, size, physicsallocator_detail::kKitAlignment, kMemPhysics);
}

void PhysicsAllocator::free(void* block)
{
    FreeWithLabel(block, kMemPhysics);
}
