/*
 * Posts an empty task whose captured reference keeps the object alive until the run loop is done
 * with the task.
 */
#include "Client/ads/ios/ReleaseOnNextTurn.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace svc {
namespace ads {

void releaseOnNextTurn(const lang::Ptr<lang::Object>& object)
{
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    if (loop == nullptr || object == nullptr)
        return;
    lang::Ptr<lang::Object> held = object;
    loop->Post([held]() {});
}

}
}
