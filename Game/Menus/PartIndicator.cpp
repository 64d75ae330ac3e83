/*
 * Recounts, on request, how many parts in the director's contraption match one legend icon's kind
 * and variant. The count is a snapshot: parts added or lost later show up only at the next
 * Refresh.
 */
#include "Game/Menus/PartIndicator.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::PartIndicator, Game::kGameImage, "", "PartIndicator")
{
    MANAGED_FIELD(partKind);
    MANAGED_FIELD(variant);
    MANAGED_FIELD(order);
    MANAGED_FIELD(orderOffset);
    MANAGED_FIELD(count);
    MANAGED_METHOD(Refresh);
}

namespace Game
{
void PartIndicator::Refresh()
{
    // Zeroed before the lookups, so a missing director, contraption or part list gives 0 instead
    // of the previous count.
    count = 0;
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    managed::Ref<Contraption> contraption = director ? director->get_Contraption() : nullptr;
    managed::Ref<Contraption::PartList> parts = contraption ? contraption->get_PartList() : nullptr;
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (managed::Ref<PartBase> part = parts->get_Item(i); part && part->kind == partKind && part->GetButtonIndex() == variant)
            ++count;
}
}  // namespace Game
