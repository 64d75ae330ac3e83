/*
 * Threads the caches onto one mutex-guarded singly linked list, newest first, so that a single
 * walk can set their IDs to 0.
 */
#include "Runtime/Objects/CachedInstanceID.h"

#include <mutex>

namespace
{
// Constant-initialised, so caches made during static initialisation find them ready.
std::mutex g_ListMutex;
CachedInstanceID* g_First = nullptr;
}  // namespace

CachedInstanceID::CachedInstanceID()
{
    std::lock_guard<std::mutex> lock(g_ListMutex);
    m_Next = g_First;
    g_First = this;
}

CachedInstanceID::~CachedInstanceID()
{
    std::lock_guard<std::mutex> lock(g_ListMutex);
    // Walking by the address of each link lets the same assignment unlink the head or an inner
    // cache.
    for (CachedInstanceID** link = &g_First; *link != nullptr; link = &(*link)->m_Next)
        if (*link == this)
        {
            *link = m_Next;
            return;
        }
}

void ForgetCachedInstanceIDs()
{
    std::lock_guard<std::mutex> lock(g_ListMutex);
    for (CachedInstanceID* cache = g_First; cache != nullptr; cache = cache->m_Next)
        cache->m_ID = 0;
}
