/*
 * Each start makes a new shared flag that the delayed call holds weakly. Cancelling, starting
 * again or destroying the timer drops the flag, and the old call then does nothing when its time
 * comes.
 */
#include "Client/ads/ios/OneShotTimer.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace svc {
namespace ads {

void OneShotTimer::start(double seconds, std::function<void()> fire)
{
    m_pending = std::make_shared<bool>(true);
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr)
        return;
    const std::weak_ptr<bool> pending = m_pending;
    loop->PerformAfterDelay(
        [this, pending, fire]() {
            // Comes before any use of `this`, which may be gone by now.
            if (pending.expired())
                return;
            // Pending means this timer lives and was not started again since.
            m_pending.reset();
            // The flag is already cleared, so `fire` may start the timer again.
            if (fire)
                fire();
        },
        seconds);
}

}
}
