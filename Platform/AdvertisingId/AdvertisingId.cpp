/*
 * Keeps one process-wide state behind a mutex and copies it whole both ways, so readers never see
 * a half-written identifier.
 */
#include "Platform/AdvertisingId/AdvertisingId.h"

#include <mutex>

namespace advertising
{
namespace
{
std::mutex g_Mutex;
AdvertisingState g_State;
}  // namespace

AdvertisingState GetAdvertisingState()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    return g_State;
}

void SetAdvertisingState(const AdvertisingState& state)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_State = state;
}
}  // namespace advertising
