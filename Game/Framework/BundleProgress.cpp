/*
 * Registers the progress record's fields by name; the class is sealed but not marked serializable.
 */
#include "Game/Framework/BundleProgress.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::BundleProgress, Game::kGameImage, "", "BundleProgress")
{
    builder.Sealed();
    MANAGED_FIELD(Done);
    MANAGED_FIELD(Total);
    MANAGED_FIELD(FilesA);
    MANAGED_FIELD(FilesB);
    MANAGED_FIELD(FileCount);
    MANAGED_FIELD(FileIndex);
}
