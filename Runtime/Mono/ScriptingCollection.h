#pragma once
// The collector and the reachability walk over managed memory.
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

// Frees unreachable cycles of managed objects (run after a level has loaded), then runs the
// finalizers of the objects that died since the last collection. Main thread.
void ScriptingCollectGarbage();

// The reachability walk that unloading unused assets uses to find the objects of a filter class
// referenced from managed memory. Begin starts a walk (the stop-world callback runs now); found
// objects are reported in batches of at most `batchSize`, each object once per walk. End reports
// what is left, runs the start-world callback and frees the walk.
struct ScriptingLivenessState;
using ScriptingLivenessReport = void (*)(managed::Object** objects, int32_t count, void* userData);
using ScriptingLivenessWorldCallback = void (*)();

ScriptingLivenessState* ScriptingLivenessBegin(managed::Class* filter, int32_t batchSize, ScriptingLivenessReport report,
                                               void* userData, ScriptingLivenessWorldCallback stopWorld,
                                               ScriptingLivenessWorldCallback startWorld);
// Roots: the registered static fields of every class, and every object held from where the walk
// cannot see (a C++ local, a running coroutine's frame, a lambda): engine code holds script
// objects through GC handles, which the walk sees and does not take for roots.
void ScriptingLivenessFromStatics(ScriptingLivenessState* state);
// A single root object (null does nothing).
void ScriptingLivenessFromRoot(managed::Object* root, ScriptingLivenessState* state);
void ScriptingLivenessEnd(ScriptingLivenessState* state);
