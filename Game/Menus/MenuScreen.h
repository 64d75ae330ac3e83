#pragma once
// MenuScreen: stand-in for the level-selection menu screen that scenery hands two values to (the
// screen itself comes with the menus).
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuScreen : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuScreen, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Object> firstValue;
    managed::Ref<ZelvoEngine::Object> secondValue;
};
}  // namespace Game
