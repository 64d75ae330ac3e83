/*
 * Switches a menu between two panels by activating one and deactivating the other.
 */
#include "Game/Menus/MenuScreenController.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Animation.h"

MANAGED_REGISTER(Game::MenuScreenController, Game::kGameImage, "", "MenuScreenController")
{
    MANAGED_FIELD(firstPanel);
    MANAGED_FIELD(secondPanel);
    MANAGED_METHOD(Switch);
}

namespace Game
{
void MenuScreenController::Switch(int32_t panel)
{
    // Only 1 picks the second panel; 0 and any other number, such as 2 or -1, pick the first.
    const managed::Ref<ZelvoEngine::GameObject>& shown = panel == 1 ? secondPanel : firstPanel;
    const managed::Ref<ZelvoEngine::GameObject>& hidden = panel == 1 ? firstPanel : secondPanel;
    // Activated before Play, because an animation on an inactive object does not run.
    shown->SetActive(true);
    if (managed::Ref<ZelvoEngine::Animation> animation = shown->get_animation())
        animation->Play();
    hidden->SetActive(false);
}
}  // namespace Game
