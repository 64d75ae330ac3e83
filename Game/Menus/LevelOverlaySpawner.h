#pragma once
// LevelOverlaySpawner: at level start, places the game data's overlay prefab at the level's start
// marker under the gameplay director and gives its GUI texture the director's overlay texture.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class LevelOverlaySpawner : public BaseBehaviour
{
    MANAGED_CLASS(LevelOverlaySpawner, BaseBehaviour)
public:
    static constexpr const char* kOverlayName = "LevelOverlay";

    void Start();
};
}  // namespace Game
