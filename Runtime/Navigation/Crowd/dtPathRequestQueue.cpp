/*
 * Shares one navigation query among several path searches. request only fills a free entry and
 * returns its handle; update later begins, advances and finishes the search, and getPathResult
 * hands over the polygons and frees the entry. An entry's status decides what its next visit does.
 * The query is driven through one search at a time, so an unfinished search keeps its turn across
 * updates.
 */
#include "Runtime/Navigation/Crowd/dtPathRequestQueue.h"

#include <cstring>

#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"

namespace pathrequestqueue_detail
{
constexpr uint32_t kLargestHandle = 0xFFFFFFFFu;
// A finished entry is freed at the visit after this many visits.
constexpr int32_t kKeepAliveVisits = 2;

bool isFinished(dtQueryStatus status)
{
    return (status & (kStatusSucceeded | kStatusFailed)) != 0;
}

// The path array stays allocated for the entry's next request.
void freeEntry(dtPathRequestQueue::Entry& entry)
{
    entry.handle = 0;
    entry.status = 0;
}
}  // namespace pathrequestqueue_detail

using namespace pathrequestqueue_detail;

dtPathRequestQueue::dtPathRequestQueue()
{
    for (Entry& entry : m_Entries)
    {
        // Zeroing makes the path pointers null, which the purge at the start of init relies on.
        // The filter then gets its default values back.
        std::memset(static_cast<void*>(&entry), 0, sizeof(Entry));
        entry.filter = dtQueryFilter();
    }
}

dtPathRequestQueue::~dtPathRequestQueue()
{
    purge();
}

bool dtPathRequestQueue::init(int maxPath, int maxSearchNodes, const dtNavMesh* mesh)
{
    purge();
    m_Query = dtCreateNavMeshQuery(mesh, maxSearchNodes);
    if (m_Query == nullptr || maxPath <= 0)
        return false;
    m_MaxPath = maxPath;
    for (Entry& entry : m_Entries)
    {
        freeEntry(entry);
        entry.path = static_cast<dtPolyRef*>(navAllocate(sizeof(dtPolyRef) * size_t(maxPath)));
        // Arrays allocated so far stay with their entries until the next purge, which init and the
        // destructor both run.
        if (entry.path == nullptr)
            return false;
    }
    m_Head = 0;
    return true;
}

void dtPathRequestQueue::purge()
{
    dtDestroyNavMeshQuery(m_Query);
    m_Query = nullptr;
    for (Entry& entry : m_Entries)
    {
        navFree(entry.path);
        entry.path = nullptr;
        freeEntry(entry);
    }
}

uint32_t dtPathRequestQueue::request(dtPolyRef startRef, dtPolyRef endRef, const float* startPosition,
                                     const float* endPosition, const dtQueryFilter& filter)
{
    for (Entry& entry : m_Entries)
    {
        if (entry.handle != 0)
            continue;
        entry.handle = m_NextHandle;
        // Skips 0 on wrapping, because 0 marks a free entry and is also the answer when none is
        // free.
        m_NextHandle = m_NextHandle == kLargestHandle ? 1 : m_NextHandle + 1;
        navVcopy(entry.startPosition, startPosition);
        navVcopy(entry.endPosition, endPosition);
        entry.startRef = startRef;
        entry.endRef = endRef;
        entry.count = 0;
        entry.status = 0;
        entry.keepAlive = 0;
        entry.filter = filter;
        return entry.handle;
    }
    return 0;
}

// The three steps follow each other without else, so a short search can begin, run and finish in
// one visit. A failure at any step skips the rest.
void dtPathRequestQueue::visit(Entry& entry, int& iterations)
{
    if (entry.status == 0)
    {
        entry.status = m_Query->beginPathSearch(entry.startRef, entry.endRef, entry.startPosition, entry.endPosition,
                                                &entry.filter);
        // Handed out with the result, so that the collector can tell whether the mesh has changed
        // since the search began.
        entry.startCounter = m_Query->mesh()->changeCounter();
    }
    if (dtStatusRunning(entry.status))
    {
        int done = 0;
        entry.status = m_Query->stepPathSearch(iterations, &done);
        // What this search did not use is left for the entries after it: 30 of 100 iterations
        // spent leaves 70.
        iterations -= done;
    }
    if (dtStatusSucceeded(entry.status))
        entry.status = m_Query->finishPathSearch(entry.path, &entry.count, m_MaxPath);
}

void dtPathRequestQueue::update(int maxIterations)
{
    if (m_Query == nullptr)
        return;
    int iterations = maxIterations;
    for (int visits = 0; visits < kPathQueueEntries; ++visits)
    {
        Entry& entry = m_Entries[m_Head % kPathQueueEntries];
        if (entry.handle != 0 && isFinished(entry.status))
        {
            // The first two visits raise keepAlive to 1 and 2, and the third frees the entry.
            if (entry.keepAlive >= kKeepAliveVisits)
                freeEntry(entry);
            else
                entry.keepAlive++;
        }
        else if (entry.handle != 0)
        {
            visit(entry, iterations);
            // Returning without moving m_Head lets the next update resume this same entry before
            // another one begins a search on the shared query.
            if (iterations < 1)
                return;
        }
        m_Head = (m_Head + 1) % kPathQueueEntries;
    }
}

dtPathRequestQueue::Entry* dtPathRequestQueue::findEntry(uint32_t handle)
{
    if (handle == 0)
        return nullptr;
    for (Entry& entry : m_Entries)
        if (entry.handle == handle)
            return &entry;
    return nullptr;
}

const dtPathRequestQueue::Entry* dtPathRequestQueue::findEntry(uint32_t handle) const
{
    return const_cast<dtPathRequestQueue*>(this)->findEntry(handle);
}

dtQueryStatus dtPathRequestQueue::getRequestStatus(uint32_t handle) const
{
    const Entry* entry = findEntry(handle);
    // A result that was already collected or has expired therefore also reads as failed.
    return entry != nullptr ? entry->status : kStatusFailed;
}

dtQueryStatus dtPathRequestQueue::getPathResult(uint32_t handle, dtPolyRef* path, int maximum, int* count,
                                                uint32_t* startCounter)
{
    Entry* entry = findEntry(handle);
    // On this return neither count nor startCounter is written.
    if (entry == nullptr)
        return kStatusFailed;
    // The status is not looked at: an entry still searching has count 0 and is freed all the same,
    // so wait for getRequestStatus to report the end. A path of 40 with maximum 32 yields its
    // first 32 polygons.
    const int copied = navMaxi(navMini(entry->count, maximum), 0);
    std::memcpy(path, entry->path, sizeof(dtPolyRef) * size_t(copied));
    *count = copied;
    *startCounter = entry->startCounter;
    freeEntry(*entry);
    return kStatusSucceeded;
}

// Status 0 makes the next visit begin the search afresh with the same ends and filter, under the
// same handle. Finished entries keep their result.
void dtPathRequestQueue::restartIfRunning(uint32_t handle)
{
    Entry* entry = findEntry(handle);
    if (entry != nullptr && dtStatusRunning(entry->status))
        entry->status = 0;
}
