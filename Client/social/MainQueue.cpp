/*
 * Posts tasks to the main run loop, looked up anew on each call, so without one the immediate form
 * runs the task inside the call itself.
 */
#include "Client/social/MainQueue.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace svc {

void runOnMainQueue(std::function<void()> task)
{
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->Post(std::move(task));
    else
        task();
}

bool runOnMainQueueAfter(double seconds, std::function<void()> task)
{
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
        return false;
    loop->PerformAfterDelay(std::move(task), seconds);
    return true;
}

}
