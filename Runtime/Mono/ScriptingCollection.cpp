/*
 * Puts the runtime's collector and its reachability walk behind plain functions and an opaque
 * handle. Begin allocates the state, the root calls feed the walk inside it, and End must follow
 * exactly once.
 */
#include "Runtime/Mono/ScriptingCollection.h"

#include "Platform/Managed/Collector.h"
#include "Platform/Managed/Liveness.h"

struct ScriptingLivenessState
{
    managed::LivenessWalk walk;
};

void ScriptingCollectGarbage()
{
    managed::Collector::Collect();
}

ScriptingLivenessState* ScriptingLivenessBegin(managed::Class* filter, int32_t batchSize, ScriptingLivenessReport report,
                                               void* userData, ScriptingLivenessWorldCallback stopWorld,
                                               ScriptingLivenessWorldCallback startWorld)
{
    return new ScriptingLivenessState{managed::LivenessWalk(filter, batchSize, report, userData, stopWorld, startWorld)};
}

void ScriptingLivenessFromStatics(ScriptingLivenessState* state)
{
    // Not from GC handles: every engine object holds one on its wrapper, which would make all of them live.
    state->walk.FromStatics();
    state->walk.FromHiddenHolders();
}

void ScriptingLivenessFromRoot(managed::Object* root, ScriptingLivenessState* state)
{
    state->walk.FromRoot(root);
}

void ScriptingLivenessEnd(ScriptingLivenessState* state)
{
    // Finish has to come first because the walk is a member of the state. After the delete the
    // caller's pointer must not be used again.
    state->walk.Finish();
    delete state;
}
