#pragma once
// MenuFocusTarget: marks the object the menu camera focuses on itself rather than on its parent.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuFocusTarget : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuFocusTarget, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
