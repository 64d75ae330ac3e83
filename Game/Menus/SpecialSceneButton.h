#pragma once
// SpecialSceneButton: the menu button that opens the special scene. Outside the progressive-unlock
// mode it shows only once its stored flag is set; it plays its button animation while granted
// items are held.
#include "Game/Utility/UiWidget.h"

namespace Game
{
class SpecialSceneButton : public UiWidget
{
    MANAGED_CLASS(SpecialSceneButton, UiWidget)
public:
    static constexpr const char* kShownKey = "special_scene_open";

    void Awake();
    static void OnClick();

protected:
    void OnWidgetStart() override;
};
}  // namespace Game
