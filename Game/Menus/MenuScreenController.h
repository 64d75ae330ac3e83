#pragma once
// MenuScreenController: the menus' two-panel screen controller: switching to 1 shows the second
// panel with its animation and hides the first, switching to 0 the reverse.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class MenuScreenController : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MenuScreenController, ZelvoEngine::MonoBehaviour)
public:
    void Switch(int32_t panel);

    managed::Ref<ZelvoEngine::GameObject> firstPanel;
    managed::Ref<ZelvoEngine::GameObject> secondPanel;
};
}  // namespace Game
