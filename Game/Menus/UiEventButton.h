#pragma once
// UiEventButton: a touchable button of the in-level interface that sends one interface event code
// when it is clicked.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class UiEventButton : public InputReceiver
{
    MANAGED_CLASS(UiEventButton, InputReceiver)
public:
    // The UiEvent code sent.
    int32_t code = 0;
    void OnInputEvent(InputEvent event) override;
};
}  // namespace Game
