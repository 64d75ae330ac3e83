/*
 * Registers the inert platform service with the managed type system and makes its object remove
 * itself on waking.
 */
#include "Game/Services/NullPlatformService.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::NullPlatformService, Game::kGameImage, "", "NullPlatformService")
{
    builder.Implements<Game::IPlatformService>();
    MANAGED_FIELD(Unused).Private();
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
    MANAGED_METHOD(Awake);
}

namespace Game
{
// Takes the whole game object and not just this component, so whatever else sits on that object
// goes with it.
void NullPlatformService::Awake() { ZelvoEngine::Object::Destroy(get_gameObject().Get()); }
}  // namespace Game
