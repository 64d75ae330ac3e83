#pragma once
// EffectSpawner: spawns the game's effect prefabs at world positions.
// Declared here so that the scene references can find it; its members come with its own work.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class EffectSpawner : public BaseBehaviour
{
    MANAGED_CLASS(EffectSpawner, BaseBehaviour)
};
}  // namespace Game
