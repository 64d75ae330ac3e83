/*
 * Modules register callback pairs in one fixed table; start-up sorts it in place and runs the init
 * callbacks. Shutdown walks the same table backwards, so clean-ups mirror the start-up order only
 * once that sort has run.
 */
#include "Runtime/Core/StaticInitializers.h"

#include <algorithm>

#include "Runtime/Core/Log.h"

namespace staticinitdetail
{
struct Entry
{
    int order;
    StaticInitCallback init;
    StaticInitCallback cleanup;
};

const int kMaxEntries = 40;
Entry g_Entries[kMaxEntries];
int g_EntryCount = 0;
}

bool RegisterStaticInitAndCleanup(void* object, StaticInitCallback init, StaticInitCallback cleanup, int order)
{
    using namespace staticinitdetail;
    if (g_EntryCount >= kMaxEntries)
    {
        ErrorString("Too many static initializers registered");
        return false;
    }
    g_Entries[g_EntryCount++] = Entry{order, init, cleanup};
    return true;
}

void RunStaticInitializers()
{
    using namespace staticinitdetail;
    // std::sort is not stable: entries with equal order run in no promised sequence, so callbacks
    // that depend on each other need different orders.
    std::sort(g_Entries, g_Entries + g_EntryCount,
              [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (int i = 0; i < g_EntryCount; ++i)
        if (g_Entries[i].init != nullptr)
            g_Entries[i].init();
}

void RunStaticCleanups()
{
    using namespace staticinitdetail;
    for (int i = g_EntryCount - 1; i >= 0; --i)
        if (g_Entries[i].cleanup != nullptr)
            g_Entries[i].cleanup();
}
