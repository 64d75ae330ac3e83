#pragma once
// Lets go of an object on the main run loop's next turn: one of the ads'
// screens whose own call may still be on the stack (a view dropped from
// inside its web view's or player's report). At once without a run loop.

#include "Quillon/source/lang/Ptr.h"

namespace svc {
namespace ads {

void releaseOnNextTurn(const lang::Ptr<lang::Object>& object);

}
}
