#pragma once
// MenuScreen: the level-selection menu's screen component that scenery hands two values to
// (ScreenValueForwarder). It holds them; nothing else of the game reads them.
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
