#pragma once
// Runs a test body in a child process of its own and waits for it: the player's engine starts once
// per process (a second start-up in one process presents empty frames), so each player test runs
// its player in a fresh child. The child's failures print as usual; the answer is 0 when the body
// passed, kSkippedInChild when it skipped, else the child's exit code (or 128 + the signal that
// ended it).
//
//   const int code = mesaplayer::RunIsolated([] { ... });
//   if (code == mesaplayer::kSkippedInChild) GTEST_SKIP() << "no headless OpenGL ES context";
//   EXPECT_EQ(code, 0);
#include <functional>

namespace mesaplayer
{
constexpr int kSkippedInChild = 77;
int RunIsolated(const std::function<void()>& body);
}  // namespace mesaplayer
