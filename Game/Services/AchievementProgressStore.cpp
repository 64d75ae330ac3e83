/*
 * Keeps achievement progress in a list held by one shared object that is made on first use. Lookup
 * and write both walk the list from the front, match ids by their text and stop at the first hit.
 * The write updates that record or appends a new one, so ids stay unique as long as the list is
 * changed only through it. The lookup never appends.
 */
#include "Game/Services/AchievementProgressStore.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::AchievementRecord, Game::kGameImage, "", "AchievementRecord")
{
    MANAGED_FIELD(id);
    MANAGED_FIELD(progress);
    MANAGED_FIELD(completed);
}

MANAGED_REGISTER(Game::AchievementProgressStore, Game::kGameImage, "", "AchievementProgressStore")
{
    MANAGED_FIELD(records);
    MANAGED_STATIC_FIELD(shared);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(DictionaryLookupOrDefault);
    MANAGED_METHOD(Store);
}

namespace Game
{
managed::Ref<AchievementProgressStore> AchievementProgressStore::shared;

managed::Ref<AchievementProgressStore> AchievementProgressStore::get_Instance()
{
    if (!shared)
        shared = managed::New<AchievementProgressStore>();
    return shared;
}

void AchievementProgressStore::Construct() { records = managed::New<managed::List<managed::Ref<AchievementRecord>>>(); }

// A hit returns the stored record itself, so changes made to it show in the store. The record made
// for a miss is not in the list, and changes to it are lost unless they are passed to Store.
managed::Ref<AchievementRecord> AchievementProgressStore::DictionaryLookupOrDefault(managed::Ref<managed::String> id)
{
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (managed::Ref<AchievementRecord> record = records->get_Item(i); record && managed::StringEquals(record->id, id))
            return record;
    managed::Ref<AchievementRecord> fresh = managed::New<AchievementRecord>();
    fresh->id = std::move(id);
    return fresh;
}

// The new values replace the old ones without a comparison, so progress can go down and completed
// can be cleared again.
void AchievementProgressStore::Store(managed::Ref<managed::String> id, double progress, bool completed)
{
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (managed::Ref<AchievementRecord> record = records->get_Item(i); record && managed::StringEquals(record->id, id))
        {
            record->progress = progress;
            record->completed = completed;
            return;
        }
    managed::Ref<AchievementRecord> record = managed::New<AchievementRecord>();
    record->id = std::move(id);
    record->progress = progress;
    record->completed = completed;
    records->Add(record);
}
}  // namespace Game
