#pragma once
// EpisodeLevels: the level data of the episode being played or chosen: its level entries in play
// order and its per-level records, with the look-ups by name (ordinal; the first match wins).
#include "Game/Levels/LevelCatalog.h"
#include "Game/MenusTwo/LevelRecord.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EpisodeLevels : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeLevels, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<LevelInfo>>> levels;
    managed::Ref<managed::List<managed::Ref<LevelRecord>>> levelRecords;

    void Construct();

    managed::Ref<managed::List<managed::Ref<LevelInfo>>> get_Levels() const { return levels; }
    managed::Ref<managed::List<managed::Ref<LevelRecord>>> get_LevelRecords() const { return levelRecords; }
    // The position of the first entry whose key is the name; -1 when none.
    int32_t IndexOfLevel(managed::Ref<managed::String> name);
    managed::Ref<LevelInfo> FindLevel(managed::Ref<managed::String> name);
    managed::Ref<LevelRecord> FindLevelRecord(managed::Ref<managed::String> name);
};
}  // namespace Game
