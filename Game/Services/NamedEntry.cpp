/*
 * Registers the record's name field and its getter with the runtime.
 */
#include "Game/Services/NamedEntry.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NamedEntry, Game::kGameImage, "", "NamedEntry")
{
    MANAGED_FIELD(Name);
    MANAGED_METHOD(get_Name);
}
