/*
 * Searches the authored episode entries from front to back, comparing ids with the key.
 */
#include "Game/MenusTwo/EpisodeCatalog.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::EpisodeCatalog, Game::kGameImage, "", "EpisodeCatalog")
{
    MANAGED_FIELD(ObjectA);
    MANAGED_FIELD(ObjectB);
    MANAGED_FIELD(ObjectC);
    MANAGED_FIELD(ObjectD);
    MANAGED_FIELD(ObjectE);
    MANAGED_FIELD(ObjectF);
    MANAGED_FIELD(Entries);
    MANAGED_METHOD(get_ObjectA);
    MANAGED_METHOD(get_ObjectB);
    MANAGED_METHOD(get_ObjectC);
    MANAGED_METHOD(get_ObjectD);
    MANAGED_METHOD(get_ObjectE);
    MANAGED_METHOD(get_ObjectF);
    MANAGED_METHOD(get_Entries);
    MANAGED_METHOD(FindEntry);
}

namespace Game
{
managed::Ref<EpisodeInfo> EpisodeCatalog::FindEntry(managed::Ref<managed::String> key)
{
    // Empty slots in the list are skipped, and of two entries with the same id the earlier one
    // hides the later. Entries itself must not be null.
    for (int32_t i = 0; i < Entries->get_Count(); ++i)
        if (const managed::Ref<EpisodeInfo>& entry = (*Entries)[i]; entry && managed::StringEquals(entry->id, key))
            return entry;
    return nullptr;
}
}  // namespace Game
