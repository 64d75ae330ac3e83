/*
 * Makes the player services interface known to the managed runtime, listing its methods by name.
 * The list is separate from the class, so a method added there is registered only when it is added
 * here too.
 */
#include "Game/Services/IPlatformService.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IPlatformService, Game::kGameImage, "", "IPlatformService")
{
    MANAGED_METHOD(IsLoggedIn);
    MANAGED_METHOD(Login);
    MANAGED_METHOD(ShowAchievements);
    MANAGED_METHOD(ShowLeaderboards);
    MANAGED_METHOD(LoadAchievements);
    MANAGED_METHOD(LoadLeaderboards);
    MANAGED_METHOD(ShowLeaderboard);
    MANAGED_METHOD(ReportProgress);
    MANAGED_METHOD(ReportScore);
    MANAGED_METHOD(ResendProgress);
    MANAGED_METHOD(ResetAchievements);
    MANAGED_METHOD(CloseOverlay);
    MANAGED_METHOD(IsOverlayOpen);
}
