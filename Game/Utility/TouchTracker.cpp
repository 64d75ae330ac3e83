/*
 * Registers the tracker's fields with the script runtime and marks the class sealed; it has no
 * logic.
 */
#include "Game/Utility/TouchTracker.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TouchTracker, Game::kGameImage, "", "TouchTracker")
{
    builder.Sealed();
    MANAGED_FIELD(fingerId);
    MANAGED_FIELD(primary);
    MANAGED_FIELD(pressed);
    MANAGED_FIELD(hover);
}
