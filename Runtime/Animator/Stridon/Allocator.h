#pragma once
// Where the animation runtime's records get their memory. Owners keep allocators by value and
// never delete them through this interface, so it has no virtual destructor.

#include <cstddef>

namespace stridon::memory
{
class Allocator
{
public:
    // Null when the request cannot be met.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* address) = 0;

protected:
    ~Allocator() = default;
};
}  // namespace stridon::memory
