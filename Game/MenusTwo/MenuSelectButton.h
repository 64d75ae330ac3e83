#pragma once
// MenuSelectButton: a click selects one item of the menu camera's lists.
#include "Game/Utility/InputReceiver.h"

namespace Game
{
class MenuCamera;

class MenuSelectButton : public InputReceiver
{
    MANAGED_CLASS(MenuSelectButton, InputReceiver)
public:
    int32_t Index = 0;
    bool UseSecondList = false;
    managed::Ref<MenuCamera> Target;

    void OnInputEvent(InputEvent event) override;
    void OnClick();
    void StoreIndex();
};
}  // namespace Game
