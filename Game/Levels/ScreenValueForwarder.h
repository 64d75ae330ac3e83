#pragma once
// ScreenValueForwarder: hands its two values to the scene's menu screen. Its action, Apply, runs
// when the menus' button is pressed (through a widget binding or a message); a missing screen
// object or component ends it with the runtime's null-reference error.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ScreenValueForwarder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScreenValueForwarder, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kScreenObjectName = "MenuScreen";

    void Apply();

    managed::Ref<ZelvoEngine::Object> firstValue;
    managed::Ref<ZelvoEngine::Object> secondValue;
};
}  // namespace Game
