#pragma once
// The level catalogue's records as the game data holds them: a level entry (LevelInfo), an episode
// with its levels and the collectibles its bonus levels ask for (LevelList), and a sandbox set
// (EpisodeInfo). The menus that show them come later; these are the records alone.
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class LevelInfo final : public managed::Object
{
    MANAGED_CLASS(LevelInfo, managed::Object)
public:
    managed::Ref<managed::String> name;

    LevelInfo() = default;
    explicit LevelInfo(managed::Ref<managed::String> levelName) : name(std::move(levelName)) {}
    managed::Ref<managed::String> GetDisplayName() { return name; }
};

class LevelList final : public managed::Object
{
    MANAGED_CLASS(LevelList, managed::Object)
public:
    managed::Ref<managed::String> title;
    managed::Ref<managed::String> label;
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> content = managed::New<managed::List<managed::Ref<LevelInfo>>>();
    // Entry g belongs to the bonus level at position 5g + 4.
    managed::Ref<managed::List<int32_t>> collectibleRequirements = managed::New<managed::List<int32_t>>();

    managed::Ref<managed::List<managed::Ref<LevelInfo>>> get_Content() { return content; }
    managed::Ref<managed::List<int32_t>> get_CollectibleRequirements() { return collectibleRequirements; }
};

class EpisodeInfo final : public managed::Object
{
    MANAGED_CLASS(EpisodeInfo, managed::Object)
public:
    managed::Ref<managed::String> id;
    managed::Ref<managed::String> name;
    // The scene the set plays in.
    managed::Ref<managed::String> sceneName;

    managed::Ref<managed::String> GetDisplayName() { return name; }
};
}  // namespace Game
