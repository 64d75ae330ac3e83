/*
 * Turns a level key into a scene name through the game data, and passes a chosen key on to the
 * level context, which plays it.
 */
#include "Game/MenusTwo/SandboxScreen.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/MenusTwo/SandboxLevels.h"

MANAGED_REGISTER(Game::SandboxScreen, Game::kGameImage, "", "SandboxScreen")
{
    MANAGED_METHOD(GetLevelSceneName);
    MANAGED_METHOD(OnLevelChosen);
}

MANAGED_REGISTER(Game::NewBadge, Game::kGameImage, "", "NewBadge") {}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> SandboxScreen::GetLevelSceneName(Ref<String> levelKey)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // Missing game data, a missing collection and an unknown key all end in a null level, and so
    // in kUnknownLevelName.
    Ref<SandboxLevel> level = data && data->sandboxLevels ? data->sandboxLevels->FindLevel(levelKey) : nullptr;
    return level ? level->GetDisplayName() : String::FromUtf8(kUnknownLevelName);
}

void SandboxScreen::OnLevelChosen(Ref<String> levelKey)
{
    // Without a level context the choice is dropped.
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlaySandboxLevel(std::move(levelKey));
}
}  // namespace Game
