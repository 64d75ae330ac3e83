#include "Game/Levels/EpisodeContentForwarder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/LevelListScreen.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::EpisodeContentForwarder, Game::kGameImage, "", "EpisodeContentForwarder")
{
    MANAGED_FIELD(episode);
    MANAGED_METHOD(Apply);
}

namespace Game
{
void EpisodeContentForwarder::Apply()
{
    ZelvoEngine::GameObject::Find(managed::String::FromUtf8(kScreenObjectName))
        ->GetComponent<LevelListScreen>()
        ->set_Content(episode->get_Content());
}
}  // namespace Game
