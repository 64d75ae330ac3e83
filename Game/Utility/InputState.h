#pragma once
// InputState: one pointer slot as gameplay code polls it each frame. A fresh state has every flag
// false, finger 0, no receiver and position 0.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class InputState final : public managed::Object
{
    MANAGED_CLASS(InputState, managed::Object)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    InputState();
    ~InputState() override;
    bool active = false;
    bool down = false;
    bool up = false;
    bool held = false;
    bool rightDown = false;
    bool rightUp = false;
    bool rightHeld = false;
    bool doubleTap = false;
    bool hasHit = false;
    bool pressOnObject = false;
    int32_t fingerId = 0;
    // The mouse's left button stands in for the finger (a desktop window, or the editor's mouse).
    bool mouse = false;
    managed::Ref<InputReceiver> hit;
    float x = 0, y = 0, z = 0;
};
}  // namespace Game
