/*
 * Registers the panel's four fields and two methods with the managed side under the class's name.
 */
#include "Game/Menus/LevelCompletePanel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelCompletePanel, Game::kGameImage, "", "LevelCompletePanel")
{
    MANAGED_FIELD(resultsShown);
    MANAGED_FIELD(shownTime);
    MANAGED_FIELD(goalPicture);
    MANAGED_FIELD(challenges);
    MANAGED_METHOD(ShowResults);
    MANAGED_METHOD(SetGoal);
}
