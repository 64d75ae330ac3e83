/*
 * Registers an abstract interface and its methods by name with the managed runtime; there is no
 * logic here, and a method added to the interface needs its own entry.
 */
#include "Game/Services/AchievementPlatform.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AchievementPlatform, Game::kGameImage, "", "AchievementPlatform")
{
    MANAGED_METHOD(IsSignedIn);
    MANAGED_METHOD(SignIn);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowLeaderboards);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(LoadLeaderboards);
    MANAGED_METHOD(LoadScores);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(SubmitScore);
    MANAGED_METHOD(HidePanels);
    MANAGED_METHOD(AnyPanelOpen);
}
