/*
 * Holds the installed cooking factory in one atomic pointer, so that it can be set and used from
 * different threads.
 */
#include "Platform/Physics3D/Cooking.h"

#include <atomic>

namespace physics3d
{
namespace
{
std::atomic<CookingFactory> gCookingFactory{nullptr};
}

void SetCookingFactory(CookingFactory factory)
{
    gCookingFactory.store(factory);
}

CookingFactory GetCookingFactory()
{
    return gCookingFactory.load();
}

Cooking* InitCooking(UserAllocator* allocator, UserOutputStream* output)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread uninstalls
    // it in between.
    CookingFactory factory = gCookingFactory.load();
    return factory != nullptr ? factory(allocator, output) : nullptr;
}
}
