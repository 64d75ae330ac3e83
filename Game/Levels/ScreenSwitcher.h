#pragma once
// ScreenSwitcher: shows the second panel of its screen controller (with its animation) and hides
// the first. Its action, Apply, runs when the menus' button is pressed; without a controller it
// ends with the runtime's null-reference error.
#include "Game/Menus/MenuScreenController.h"

namespace Game
{
class ScreenSwitcher : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScreenSwitcher, ZelvoEngine::MonoBehaviour)
public:
    void Apply();

    managed::Ref<MenuScreenController> controller;
};
}  // namespace Game
