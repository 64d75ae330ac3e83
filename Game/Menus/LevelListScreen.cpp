/*
 * Registers a component that keeps the level list it is given.
 */
#include "Game/Menus/LevelListScreen.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelListScreen, Game::kGameImage, "", "LevelListScreen")
{
    MANAGED_FIELD(content).Private().NotSerialized();
    MANAGED_METHOD(set_Content);
}
