/*
 * Registers a plain data type, sealed and serializable, that holds fields and has no methods.
 */
#include "Game/Contraption/LevelObjects/FrameSequenceEntry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::FrameSequenceEntry, Game::kGameImage, "", "FrameSequenceEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(target);
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(visible);
}
