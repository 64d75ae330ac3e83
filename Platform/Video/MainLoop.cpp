/*
 * Hands work to the main run loop, taking a negative or NaN delay as 0; without a loop the task
 * runs before the call returns.
 */
#include "Platform/Video/MainLoop.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace video
{
void PerformOnMainLoop(std::function<void()> task, double delaySeconds)
{
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->PerformAfterDelay(std::move(task), delaySeconds > 0.0 ? delaySeconds : 0.0);
    else
        task();
}

double MainLoopNow()
{
    return uikit::AnimationClockNow();
}
}  // namespace video
