#pragma once
// GameDataRegistry: the game's data asset (part prefabs and values, sounds, episodes, extra
// levels). The level context holds it; the level catalogue's lists are read by the level rules and
// the progress totals.
#include "Game/Levels/LevelCatalog.h"
#include "ScriptApi/Core/ScriptableObject.h"

namespace Game
{
class GameDataRegistry : public ZelvoEngine::ScriptableObject
{
    MANAGED_CLASS(GameDataRegistry, ZelvoEngine::ScriptableObject)
public:
    using Episodes = managed::List<managed::Ref<LevelList>>;
    using LevelSets = managed::List<managed::Ref<EpisodeInfo>>;
    using ExtraLevels = managed::List<managed::Ref<LevelInfo>>;

    managed::Ref<Episodes> episodes;
    managed::Ref<LevelSets> sandboxSets;
    managed::Ref<ExtraLevels> extraLevels;

    managed::Ref<Episodes> get_Episodes() { return episodes; }
    managed::Ref<LevelSets> get_LevelSets() { return sandboxSets; }
    managed::Ref<ExtraLevels> get_ExtraLevels() { return extraLevels; }
};
}  // namespace Game
