/*
 * Registers two sealed, serializable record types and gives a constructed record an empty entry
 * list, so entries starts out non-null while levelKey stays null until it is set.
 */
#include "Game/MenusTwo/LevelRecord.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::LevelRecordEntry, Game::kGameImage, "", "LevelRecordEntry")
{
    // Stored in the scene's level collection.
    builder.Serializable().Sealed();
    MANAGED_FIELD(requiredTotal);
    MANAGED_FIELD(partKind);
}

MANAGED_REGISTER(Game::LevelRecord, Game::kGameImage, "", "LevelRecord")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(levelKey);
    MANAGED_FIELD(entries);
}

namespace Game
{
void LevelRecord::Construct() { entries = managed::New<Entries>(); }
}  // namespace Game
