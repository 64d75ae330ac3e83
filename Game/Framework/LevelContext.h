#pragma once
// LevelContext: the game's persistent record of where the player is (scene kind, level, the scene
// to return to). It survives scene loads; for now it holds the game data that the scene references
// hand out, and the rest of its record comes with its own work.
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SingletonBehaviour.h"

namespace Game
{
class LevelContext : public SingletonBehaviour<LevelContext>
{
    MANAGED_CLASS(LevelContext, SingletonBehaviour<LevelContext>)
public:
    managed::Ref<GameDataRegistry> gameData;

    void Awake();
};
}  // namespace Game
