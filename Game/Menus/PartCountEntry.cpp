/*
 * Looks the part kind up through the definition on each call instead of storing it, so a result of
 * 0 can also be the kind of a definition that is present.
 */
#include "Game/Menus/PartCountEntry.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PartCountEntry, Game::kGameImage, "", "PartCountEntry")
{
    MANAGED_FIELD(definition);
    MANAGED_FIELD(icon);
    MANAGED_FIELD(column);
    MANAGED_FIELD(row);
    MANAGED_FIELD(usedCount);
    MANAGED_FIELD(allowedCount);
    MANAGED_FIELD(sortOrder);
    MANAGED_METHOD(get_Remaining);
    MANAGED_METHOD(get_PartKind);
}

namespace Game
{
int32_t PartCountEntry::get_PartKind() const { return definition ? definition->kind : 0; }
}  // namespace Game
