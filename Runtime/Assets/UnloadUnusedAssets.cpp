/*
 * Runs the collector's phases in order, lets unused script components run their disable steps,
 * deletes what stayed unmarked and then closes serialized files no longer in use. Each phase is
 * timed for the console summary, and live object counts taken before and after give the result.
 */
#include "Runtime/Assets/UnloadUnusedAssets.h"

#include <vector>

#include "Runtime/Assets/GenericSlowGarbageCollector.h"
#include "Runtime/Assets/ScriptUnloadHooks.h"
#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Persistent/PersistentManager.h"

namespace unloadunusedassets_detail
{
// Milliseconds between two clock readings, as the console line shows them.
float Milliseconds(uint64_t start, uint64_t end)
{
    // The nanoseconds pass through seconds: 2,500,000 ns become 0.0025 s and then 2.5 ms.
    return static_cast<float>(static_cast<double>(MachTicksToNanoseconds(end - start)) * 1e-9) * 1000.0f;
}

int LiveObjectCount() { return GetObjectTable().GetLiveCount(); }

// The script's disable steps of each unused script component still in memory.
void PrepareUnusedScriptComponents(const std::vector<int32_t>& instanceIDs)
{
    ScriptUnloadHooks* hooks = GetScriptUnloadHooks();
    if (hooks == nullptr)
        return;
    for (int32_t id : instanceIDs)
    {
        // Looked up by ID at the moment of use, so a component that has gone since it was
        // collected is skipped.
        Object* object = Object::IDToPointer(id);
        if (object != nullptr && object->IsScriptComponent())
            hooks->PrepareUnloadScriptObject(*static_cast<MonoBehaviour*>(object));
    }
}
}  // namespace unloadunusedassets_detail

int UnloadUnusedAssets(bool includeManagedHeap)
{
    using namespace unloadunusedassets_detail;
    const uint64_t t0 = GetClockTicks();
    const int countBefore = LiveObjectCount();
    GenericSlowGarbageCollector collector(includeManagedHeap);
    const uint64_t t1 = GetClockTicks();
    collector.ListObjectsAndMarkRoots();
    const uint64_t t2 = GetClockTicks();

    const uint64_t t3 = GetClockTicks();
    collector.MapCandidates();
    const uint64_t t4 = GetClockTicks();

    const uint64_t t5 = GetClockTicks();
    collector.MarkReachable();
    const uint64_t t6 = GetClockTicks();
    // Marking must only visit objects already in memory. A changed live count is logged, but the
    // unload still goes on.
    if (LiveObjectCount() != collector.GetCountAtStart())
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    const uint64_t t7 = GetClockTicks();
    std::vector<int32_t> unused;
    std::vector<int32_t> unusedScriptComponents;
    collector.CollectUnmarked(unused, unusedScriptComponents);
    // Has to come before the deletion, because the hook is given the live component.
    PrepareUnusedScriptComponents(unusedScriptComponents);
    DeleteObjectsByInstanceIDs(unused.data(), static_cast<int>(unused.size()));
    const uint64_t t8 = GetClockTicks();

    const int countAfter = LiveObjectCount();
    // Taken from the live counts rather than the length of the unused list, so it reflects what
    // really left memory.
    const int unloaded = countBefore - countAfter;
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->UnloadUnusedSerializedFiles();
    const uint64_t t9 = GetClockTicks();

    // The phases need not add up to the total, which also covers setting up the collector and
    // closing files. The delete time includes collecting the unmarked objects and the script
    // steps.
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", unloaded,
                  countAfter);
    ConsolePrintf("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                  "%f ms)\n\n",
                  Milliseconds(t0, t9), Milliseconds(t1, t2), Milliseconds(t3, t4), Milliseconds(t5, t6),
                  Milliseconds(t7, t8));
    return unloaded;
}
