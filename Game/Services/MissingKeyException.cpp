/*
 * Registers the exception type with the runtime and marks it serializable.
 */
#include "Game/Services/MissingKeyException.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MissingKeyException, Game::kGameImage, "", "MissingKeyException")
{
    builder.Serializable();
}
