/*
 * Holds two separate lists, levels and their records, and searches each by name from the front. An
 * index from one list says nothing about the other, since records are matched by their own
 * levelKey.
 */
#include "Game/MenusTwo/EpisodeLevels.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::EpisodeLevels, Game::kGameImage, "", "EpisodeLevels")
{
    MANAGED_FIELD(levels);
    MANAGED_FIELD(levelRecords);
    MANAGED_METHOD(get_Levels);
    MANAGED_METHOD(get_LevelRecords);
    MANAGED_METHOD(IndexOfLevel);
    MANAGED_METHOD(FindLevel);
    MANAGED_METHOD(FindLevelRecord);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Runs the base construction first, then gives each object its own empty lists.
void EpisodeLevels::Construct()
{
    ZelvoEngine::MonoBehaviour::Construct();
    levels = managed::New<managed::List<Ref<LevelInfo>>>();
    levelRecords = managed::New<managed::List<Ref<LevelRecord>>>();
}

int32_t EpisodeLevels::IndexOfLevel(Ref<String> name)
{
    // A null list counts as empty, and null entries are skipped but still keep their index.
    for (int32_t i = 0; levels && i < levels->get_Count(); ++i)
        if (Ref<LevelInfo> level = levels->get_Item(i); level && managed::StringEquals(level->key, name))
            return i;
    return -1;
}

Ref<LevelInfo> EpisodeLevels::FindLevel(Ref<String> name)
{
    const int32_t index = IndexOfLevel(name);
    // An index of 0 or more also proves that levels is not null.
    return index >= 0 ? levels->get_Item(index) : nullptr;
}

Ref<LevelRecord> EpisodeLevels::FindLevelRecord(Ref<String> name)
{
    for (int32_t i = 0; levelRecords && i < levelRecords->get_Count(); ++i)
        if (Ref<LevelRecord> record = levelRecords->get_Item(i); record && managed::StringEquals(record->levelKey, name))
            return record;
    // Null means that no record carries this name, so callers must test the result.
    return nullptr;
}
}  // namespace Game
