/*
 * Registers the panel's two fields and their setters with the managed runtime.
 */
#include "Game/Menus/GoalPanel.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GoalPanel, Game::kGameImage, "", "GoalPanel")
{
    MANAGED_FIELD(icon);
    MANAGED_FIELD(challenges);
    MANAGED_METHOD(SetIcon);
    MANAGED_METHOD(SetChallenges);
}
