// The window backend's stepped clock, on an X server of the test's own: it stands at 0 until the
// program steps it, never goes back, and a wait that runs out without events brings it to its
// deadline, so a paused display link still lets timers come due.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/UIKit/SDLBackend.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VirtualDisplay/VirtualDisplay.h"

// The session bus library keeps a buffer for the life of the process that SDL cannot give back.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace
{
TEST(SDLBackendClockTest, ASteppedClockMovesWithTheFramesAndAnEmptyWaitBringsItToItsDeadline)
{
    testsupport::TempDirectory folder;
    testsupport::VirtualDisplay display(folder.Path());
    if (display.Name().empty())
        GTEST_SKIP() << "no X server of our own can start here";
    const char* before = std::getenv("DISPLAY");
    const std::string saved = before != nullptr ? before : "";
    setenv("DISPLAY", display.Name().c_str(), 1);
    {
        uikit::SDLBackend backend;
        backend.SetSteppedTime(true);
        std::string error;
        ASSERT_TRUE(backend.Start(error)) << error;
        EXPECT_EQ(backend.Now(), 0.0);
        backend.StepClockTo(0.5);
        backend.StepClockTo(0.25);
        EXPECT_EQ(backend.Now(), 0.5) << "never back";
        std::vector<uikit::BackendEvent> events;
        backend.WaitForEvents(0.5, events);
        EXPECT_EQ(backend.Now(), 0.5) << "nothing to wait for";
        backend.WaitForEvents(0.52, events);
        EXPECT_EQ(backend.Now(), 0.52) << "the wait ran out";
        backend.Stop();
    }
    if (before != nullptr)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
}  // namespace
