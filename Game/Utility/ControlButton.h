#pragma once
// ControlButton: one button of the run's control panel; a press (a click on it, or its key) sends
// PartControlEvent {category, index}, which the director passes to the running contraption's parts
// of that kind and button index.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class ControlButton : public InputReceiver
{
    MANAGED_CLASS(ControlButton, InputReceiver)
public:
    int32_t category = 0;
    int32_t index = 0;
    int32_t pressCount = 0;
    void Press();
    void OnInputEvent(InputEvent event) override;
    // Shown: its renderer exists and is enabled.
    bool IsVisible();
};
}  // namespace Game
