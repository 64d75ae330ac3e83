/*
 * Exposes the toolbar's two stock records to the scripting layer and looks up an entry's part kind
 * on its prefab at each call, so a changed prefab is followed without any update.
 */
#include "Game/Menus/PartStock.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PartStock, Game::kGameImage, "", "PartStock")
{
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(allowance);
    MANAGED_FIELD(used);
    MANAGED_METHOD(get_PartKind);
    MANAGED_METHOD(get_Remaining);
}

MANAGED_REGISTER(Game::CollectedPartEntry, Game::kGameImage, "", "CollectedPartEntry")
{
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(count);
}

namespace Game
{
int32_t PartStock::get_PartKind()
{
    if (!prefab)
        return 0;
    managed::Ref<PartBase> part = prefab->GetComponent<PartBase>();
    return part ? part->kind : 0;
}
}  // namespace Game
