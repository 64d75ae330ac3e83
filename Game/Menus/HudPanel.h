#pragma once
// HudPanel: the in-level interface's panel holder: showing it activates its panel object. Its sound
// button turns the game's sound off and on.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class HudPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HudPanel, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> panel;

    void Show(bool visible)
    {
        if (panel)
            panel->SetActive(visible);
    }
    void ToggleSound();
};
}  // namespace Game
