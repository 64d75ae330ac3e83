#pragma once
// How the video layer's asynchronous work reaches the main thread: a task on a later turn of the
// shared application's run loop, once the delay has passed, or at once without an application.

#include <functional>

namespace video
{
void PerformOnMainLoop(std::function<void()> task, double delaySeconds);
// The main run loop's clock; 0 without an application.
double MainLoopNow();
}  // namespace video
