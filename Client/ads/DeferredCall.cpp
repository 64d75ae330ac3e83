/*
 * Posts a wrapper that checks, when the pump runs it, whether the owner still exists, and only
 * then makes the call.
 */
#include "Client/ads/DeferredCall.h"

#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Object.h"

namespace svc {
namespace ads {

void postWhileAlive(lang::Object& owner, const std::function<void()>& call)
{
    lang::WeakBlock* weak = owner.acquireWeakBlock();
    const std::function<void()> guarded = [weak, call]() {
        // Read before the release, which gives up the wrapper's hold on the block.
        const bool alive = weak->object != nullptr;
        weak->release();
        if (alive)
            call();
    };
    lang::event::post(lang::event::processEvent, guarded);
}

}
}
