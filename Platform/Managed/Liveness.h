#pragma once
// The reachability walk: finds the objects of a filter class that can be reached from given
// roots (registered static fields, strong GC handles, single objects) over the same references
// the collector follows. Found objects are reported in batches of at most `batchSize`.
// One walk reports each object at most once, however many roots reach it.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "Platform/Managed/Object.h"

namespace managed {

class LivenessWalk {
public:
    using ReportBatch = void (*)(Object** objects, int32_t count, void* userData);
    using WorldCallback = void (*)();

    // The world-stop callback runs now, the world-start one in Finish.
    LivenessWalk(Class* filter, int32_t batchSize, ReportBatch report, void* userData, WorldCallback stopWorld,
                 WorldCallback startWorld);
    ~LivenessWalk();

    void FromStatics();
    void FromStrongHandles();
    void FromRoot(Object* root);
    // Reports what is left of the batch and restarts the world.
    void Finish();

private:
    void Walk(Object* root);
    void Flush();

    Class* m_Filter;
    std::size_t m_BatchSize;
    ReportBatch m_Report;
    void* m_UserData;
    WorldCallback m_StartWorld;
    bool m_Finished = false;
    std::unordered_set<const Object*> m_Visited;
    std::vector<Object*> m_Pending;
    std::vector<Object*> m_Batch;
};

}  // namespace managed
