// Bullet has one process-wide allocation hook. Every block carries a header
// naming the allocator it came from, so a block is always freed where it was
// allocated even when SDKs come and go.

#include <cstdlib>
#include <mutex>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/UserAllocator.h"

namespace physics3d
{
namespace
{
constexpr size_t kHeaderSize = 16;

std::mutex gMutex;
UserAllocator* gCurrent = nullptr;
std::vector<UserAllocator*> gStack;
bool gInstalled = false;

void* Allocate(size_t size)
{
    UserAllocator* allocator;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        allocator = gCurrent;
    }
    void* block = allocator ? allocator->malloc(size + kHeaderSize) : std::malloc(size + kHeaderSize);
    if (block == nullptr)
        return nullptr;
    *static_cast<UserAllocator**>(block) = allocator;
    return static_cast<char*>(block) + kHeaderSize;
}

void Free(void* memory)
{
    if (memory == nullptr)
        return;
    void* block = static_cast<char*>(memory) - kHeaderSize;
    UserAllocator* allocator = *static_cast<UserAllocator**>(block);
    if (allocator)
        allocator->free(block);
    else
        std::free(block);
}
}

void InstallBulletAllocator(UserAllocator* allocator)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gInstalled)
    {
        btAlignedAllocSetCustom(Allocate, Free);
        gInstalled = true;
    }
    gStack.push_back(allocator);
    gCurrent = allocator;
}

void UninstallBulletAllocator(UserAllocator* allocator)
{
    std::lock_guard<std::mutex> lock(gMutex);
    for (auto it = gStack.rbegin(); it != gStack.rend(); ++it)
        if (*it == allocator)
        {
            gStack.erase(std::next(it).base());
            break;
        }
    gCurrent = gStack.empty() ? nullptr : gStack.back();
}
}
