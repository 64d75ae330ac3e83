#pragma once
// TouchTracker: one finger the input router follows: which receiver it went down on and which it is
// over. A tracker with finger -1 is free.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class TouchTracker final : public managed::Object
{
    MANAGED_CLASS(TouchTracker, managed::Object)
public:
    int32_t fingerId = -1;
    // This finger drives slot 0 (or is the mouse).
    bool primary = false;
    managed::Ref<InputReceiver> pressed;
    managed::Ref<InputReceiver> hover;
};
}  // namespace Game
