/*
 * Stores a flag, reloads the scene through the level context if there is one, and then calls the
 * registered handlers, which run even without a context.
 */
#include "Game/Levels/ReloadService.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/ProgressStore.h"

MANAGED_REGISTER(Game::ReloadService, Game::kGameImage, "", "ReloadService")
{
    builder.Abstract().Sealed();
    MANAGED_STATIC_FIELD(reloaded);
    MANAGED_METHOD(AddReloadedListener);
    MANAGED_METHOD(RemoveReloadedListener);
    MANAGED_METHOD(SetFlagAndReload);
}

namespace Game
{
managed::Ref<ReloadService::Handler> ReloadService::reloaded;

void ReloadService::SetFlagAndReload()
{
    // Set before the reload, so code the reload runs can already read it.
    ProgressStore::SetBool(managed::String::FromUtf8(kReloadFlagKey), true, ProgressStore::LocalStore);
    if (managed::Ref<LevelContext> context = LevelContext::get_Instance())
        context->ReloadScene(true);
    if (managed::Ref<Handler> handlers = reloaded)
        handlers->Invoke();
}
}  // namespace Game
