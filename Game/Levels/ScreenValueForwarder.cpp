/*
 * Looks the menu screen up by name each time Apply runs, so no reference to it is kept, and
 * overwrites both of its values with the ones set here, nulls included.
 */
#include "Game/Levels/ScreenValueForwarder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/MenuScreen.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::ScreenValueForwarder, Game::kGameImage, "", "ScreenValueForwarder")
{
    MANAGED_FIELD(firstValue);
    MANAGED_FIELD(secondValue);
    MANAGED_METHOD(Apply);
}

namespace Game
{
void ScreenValueForwarder::Apply()
{
    managed::Ref<MenuScreen> screen =
        ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kScreenObjectName))->GetComponent<MenuScreen>();
    screen->firstValue = firstValue;
    screen->secondValue = secondValue;
}
}  // namespace Game
