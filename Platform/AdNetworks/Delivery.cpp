/*
 * Queues a task on the main run loop, taking a negative delay as zero, or runs it before returning
 * without a loop.
 */
#include "Platform/AdNetworks/Delivery.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace adnetworks
{
void DeliverAfter(double seconds, std::function<void()> task)
{
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
    {
        task();
        return;
    }
    loop->PerformAfterDelay(std::move(task), seconds > 0.0 ? seconds : 0.0);
}
}  // namespace adnetworks
