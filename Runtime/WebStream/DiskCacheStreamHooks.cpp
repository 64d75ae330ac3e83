/*
 * Holds one process-wide copy of the hooks, replaced whole by each set call.
 */
#include "Runtime/WebStream/DiskCacheStreamHooks.h"

namespace
{
DiskCacheStreamHooks g_Hooks;
}

void SetDiskCacheStreamHooks(const DiskCacheStreamHooks& hooks)
{
    g_Hooks = hooks;
}

const DiskCacheStreamHooks& GetDiskCacheStreamHooks()
{
    return g_Hooks;
}
