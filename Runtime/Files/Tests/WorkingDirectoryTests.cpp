#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/EngineRuntime.h"
#include "Runtime/Files/WorkingDirectory.h"

namespace workingdirectorytests
{
void ResetAndReport()
{
    ResetWorkingDirectory();
    std::fputs(GetWorkingDirectory().empty() ? "reset at exit\n" : "not reset at exit\n", stderr);
}
}  // namespace workingdirectorytests

// The engine's exit handler resets the directory. It was registered before the directory was
// first used, so it runs after the static destructors of everything made on that first use: the
// directory's lock must still be there.
TEST(WorkingDirectory, TheEngineExitHandlerResetsItAfterStaticDestructorsRan)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the directory is not used yet
    EXPECT_EXIT(
        {
            SetEngineRuntimeSteps(nullptr, nullptr, &workingdirectorytests::ResetAndReport);
            StartEngineRuntime();
            SetWorkingDirectory("/data/app");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "reset at exit");
}
