/*
 * Looks the screen up by object name at each call and hands it the episode's own content list, not
 * a copy made here.
 */
#include "Game/Levels/EpisodeContentForwarder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/LevelGridScreen.h"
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
        ->GetComponent<LevelGridScreen>()
        ->levels = episode->get_Content();
}
}  // namespace Game
