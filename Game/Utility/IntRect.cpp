/*
 * Registers the rectangle as a sealed, serializable managed type with its integer fields.
 */
#include "Game/Utility/IntRect.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IntRect, Game::kGameImage, "", "IntRect")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
}
