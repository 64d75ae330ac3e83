#pragma once
// The reachability walk: finds the objects of a filter class that can be reached from given
// roots (registered static fields, strong GC handles, objects held from unseen places, single
// objects) over the same references the collector follows. Found objects are reported in batches
// of at most `batchSize`. One walk reports each object at most once, however many roots reach it.
// The walk holds the safe point (SafePoint.h) from its start to Finish.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "Platform/Managed/Object.h"
#include "Platform/Managed/SafePoint.h"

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
    // Objects held from places the walk cannot see (a C++ local, a coroutine frame, a lambda, the
    // finalizer queue): those whose reference count exceeds the references held by registered
    // fields, static fields and strong GC handles. They are roots too, so that nothing a running
    // coroutine still uses is unloaded.
    void FromHiddenHolders();
    void FromRoot(Object* root);
    // Reports what is left of the batch and restarts the world.
    void Finish();

private:
    void Walk(Object* root);
    void Flush();

    std::unique_ptr<SafePoint> m_SafePoint;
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
