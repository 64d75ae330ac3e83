#pragma once
// SandboxLevels: the game data's collection of sandbox levels: each entry a key, the stars the level
// holds in all and the stored path of its scene, whose scene name follows the level entries' rule.
#include "Game/Levels/LevelCatalog.h"
#include "Platform/Managed/List.h"

namespace Game
{
class SandboxLevel final : public managed::Object
{
    MANAGED_CLASS(SandboxLevel, managed::Object)
public:
    managed::Ref<managed::String> key;
    int32_t starTotal = 0;
    managed::Ref<managed::String> path;

    // The scene name: the path's last segment cut at its last '_', as for a level entry.
    managed::Ref<managed::String> GetDisplayName();

private:
    managed::Ref<LevelInfo> scene;
};

class SandboxLevels final : public managed::Object
{
    MANAGED_CLASS(SandboxLevels, managed::Object)
public:
    managed::Ref<managed::List<managed::Ref<SandboxLevel>>> levels = managed::New<managed::List<managed::Ref<SandboxLevel>>>();

    // The first entry of that key (ordinal); null when none.
    managed::Ref<SandboxLevel> FindLevel(const managed::Ref<managed::String>& key);
};
}  // namespace Game
