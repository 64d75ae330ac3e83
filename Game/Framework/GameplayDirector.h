#pragma once
// GameplayDirector: the per-level driver of the game: the game-state machine and everything a run needs.
// Declared here so that the scene references can find it; its members come with its own work.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class GameplayDirector : public BaseBehaviour
{
    MANAGED_CLASS(GameplayDirector, BaseBehaviour)
public:
    // The level is a sandbox level (set in the level's scene).
    bool isSandbox = false;
};
}  // namespace Game
