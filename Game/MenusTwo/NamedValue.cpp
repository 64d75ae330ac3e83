/*
 * Registers the icon record as a sealed, serializable managed type and exposes its fields by name.
 */
#include "Game/MenusTwo/NamedValue.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::NamedValue, Game::kGameImage, "", "NamedValue")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(Name);
    MANAGED_FIELD(SpriteName);
    MANAGED_FIELD(Scale);
    MANAGED_FIELD(Material);
    MANAGED_FIELD(Markup);
}
