/*
 * Finds a sandbox level by key with a linear scan of the collection and takes its scene name from
 * a LevelInfo that the entry builds when first asked.
 */
#include "Game/MenusTwo/SandboxLevels.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::SandboxLevel, Game::kGameImage, "", "SandboxLevel")
{
    MANAGED_FIELD(key);
    MANAGED_FIELD(starTotal);
    MANAGED_FIELD(path);
    MANAGED_FIELD(scene).Private();
    MANAGED_METHOD(GetDisplayName);
}

MANAGED_REGISTER(Game::SandboxLevels, Game::kGameImage, "", "SandboxLevels")
{
    MANAGED_FIELD(levels);
    MANAGED_METHOD(FindLevel);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> SandboxLevel::GetDisplayName()
{
    // The LevelInfo is kept for later calls, so it holds the path the entry had at the first one;
    // a path set afterwards does not reach the name.
    if (!scene)
    {
        scene = managed::New<LevelInfo>(key);
        scene->path = path;
    }
    return scene->GetDisplayName();
}

Ref<SandboxLevel> SandboxLevels::FindLevel(const Ref<String>& key)
{
    for (int32_t i = 0; i < levels->get_Count(); ++i)
        if (const Ref<SandboxLevel>& level = levels->get_Item(i); level && managed::StringEquals(level->key, key))
            return level;
    return nullptr;
}
}  // namespace Game
