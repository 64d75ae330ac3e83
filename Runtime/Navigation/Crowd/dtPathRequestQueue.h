#pragma once
// Up to 8 path searches that the crowd advances a limited number of search iterations per update,
// visiting the entries in cyclic order on the queue's own query, and whose results wait for the
// crowd to collect them by handle. A result nobody collects is freed at the third visit after it
// finished. Main thread only.

#include <cstdint>

#include "Runtime/Navigation/TileLibrary/NavStatus.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"

class dtNavMesh;
class dtNavMeshQuery;

inline constexpr int kPathQueueEntries = 8;

class dtPathRequestQueue
{
public:
    struct Entry
    {
        // 0 = free.
        uint32_t handle;
        float startPosition[3];
        float endPosition[3];
        dtPolyRef startRef;
        dtPolyRef endRef;
        dtPolyRef* path;
        int32_t count;
        // 0 = not started; then the search's status.
        dtQueryStatus status;
        // Visits since the search finished.
        int32_t keepAlive;
        // The mesh's change counter when the search began.
        uint32_t startCounter;
        dtQueryFilter filter;
    };

    dtPathRequestQueue();
    ~dtPathRequestQueue();
    dtPathRequestQueue(const dtPathRequestQueue&) = delete;
    dtPathRequestQueue& operator=(const dtPathRequestQueue&) = delete;

    bool init(int maxPath, int maxSearchNodes, const dtNavMesh* mesh);
    void purge();

    // 0 when every entry is busy.
    uint32_t request(dtPolyRef startRef, dtPolyRef endRef, const float* startPosition, const float* endPosition,
                     const dtQueryFilter& filter);
    void update(int maxIterations);
    // kStatusFailed for a handle no entry holds.
    dtQueryStatus getRequestStatus(uint32_t handle) const;
    // Frees the entry and copies at most maximum polygons.
    dtQueryStatus getPathResult(uint32_t handle, dtPolyRef* path, int maximum, int* count, uint32_t* startCounter);
    void restartIfRunning(uint32_t handle);

    dtNavMeshQuery* query() const { return m_Query; }
    const Entry& entry(int index) const { return m_Entries[index]; }
    int head() const { return m_Head; }

private:
    Entry* findEntry(uint32_t handle);
    const Entry* findEntry(uint32_t handle) const;
    void visit(Entry& entry, int& iterations);

    Entry m_Entries[kPathQueueEntries];
    uint32_t m_NextHandle = 1;
    int m_MaxPath = 0;
    int m_Head = 0;
    dtNavMeshQuery* m_Query = nullptr;
};
