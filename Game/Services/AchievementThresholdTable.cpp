/*
 * Answers at what count an achievement is due, from a list of entries and a dictionary built from
 * that list. AddEntry appends to the list and drops the dictionary; the next GetThreshold builds
 * it again in one pass, so a run of additions costs a single rebuild. The list is the source: code
 * that changes it without AddEntry must clear byId too, or an existing dictionary keeps giving the
 * old answers.
 */
#include "Game/Services/AchievementThresholdTable.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(Game::AchievementThresholdMissing, Game::kGameImage, "", "AchievementThresholdMissing")
{
    builder.Serializable();
}

MANAGED_REGISTER(Game::AchievementThreshold, Game::kGameImage, "", "AchievementThreshold")
{
    MANAGED_FIELD(id);
    MANAGED_FIELD(debugThreshold);
    MANAGED_FIELD(releaseThreshold);
}

MANAGED_REGISTER(Game::AchievementThresholdTable, Game::kGameImage, "", "AchievementThresholdTable")
{
    MANAGED_FIELD(entries);
    MANAGED_FIELD(byId).Private();
    MANAGED_STATIC_FIELD(shared);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(AddEntry);
    MANAGED_METHOD(GetThreshold);
}

namespace Game
{
managed::Ref<AchievementThresholdTable> AchievementThresholdTable::shared;

managed::Ref<AchievementThresholdTable> AchievementThresholdTable::get_Instance()
{
    if (!shared)
        shared = managed::New<AchievementThresholdTable>();
    return shared;
}

void AchievementThresholdTable::Construct()
{
    entries = managed::New<managed::List<managed::Ref<AchievementThreshold>>>();
}

void AchievementThresholdTable::AddEntry(managed::Ref<managed::String> id, int32_t debugThreshold, int32_t releaseThreshold)
{
    managed::Ref<AchievementThreshold> entry = managed::New<AchievementThreshold>();
    entry->id = std::move(id);
    entry->debugThreshold = debugThreshold;
    entry->releaseThreshold = releaseThreshold;
    entries->Add(entry);
    byId = nullptr;  // built again on the next lookup
}

int32_t AchievementThresholdTable::GetThreshold(managed::Ref<managed::String> id)
{
    if (!byId)
    {
        byId = managed::New<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<AchievementThreshold>>>();
        // Entries go in by list order and set_Item overwrites, so of two entries with the same id
        // the later one wins. Null entries and entries without an id are left out.
        for (int32_t i = 0; i < entries->get_Count(); ++i)
            if (managed::Ref<AchievementThreshold> entry = entries->get_Item(i); entry && entry->id)
                byId->set_Item(entry->id, entry);
    }
    managed::Ref<AchievementThreshold> entry;
    // A null id is caught before the lookup and raises the same exception as an unknown one, with
    // nothing after the prefix.
    if (!id || !byId->TryGetValue(id, entry) || !entry)
        managed::Throw<AchievementThresholdMissing>(std::string(kMissingPrefix) + (id ? id->ToUtf8() : std::string()));
    return ZelvoEngine::Debug::get_isDebugBuild() ? entry->debugThreshold : entry->releaseThreshold;
}
}  // namespace Game
