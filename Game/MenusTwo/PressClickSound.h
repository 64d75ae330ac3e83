#pragma once
// PressClickSound: the menu click when its widget is pressed.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class UiWidget;
struct InputEvent;

class PressClickSound : public BaseBehaviour
{
    MANAGED_CLASS(PressClickSound, BaseBehaviour)
public:
    // The click used while the sound library has none.
    static constexpr const char* kFallbackClick = "Sounds/MenuClick";

    managed::Ref<UiWidget> Widget;

    void Start();
    void OnDestroy();
    void OnWidgetState(InputEvent event);
};
}  // namespace Game
