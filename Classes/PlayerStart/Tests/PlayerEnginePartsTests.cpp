#include <gtest/gtest.h>

#include "Classes/PlayerStart/PlayerEngineParts.h"
#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"

// Installing the engine parts starts the procedural generation worker, which allocates from its
// first moment: by then the engine runtime, with the memory manager's allocators and thread
// stacks, is up.
TEST(PlayerEngineParts, TheMemoryManagerIsSetUpByTheTimeTheProceduralWorkerRuns)
{
    InstallPlayerEngineParts();
    EXPECT_NE(GetProceduralGenerationQueue(), nullptr) << "the worker started";
    EXPECT_TRUE(IsEngineRuntimeStarted());
    EXPECT_TRUE(GetMemoryManager().IsSetupDone());
    EXPECT_TRUE(GetMemoryManager().IsInitialized());
}
