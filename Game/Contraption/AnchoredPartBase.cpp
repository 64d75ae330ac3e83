/*
 * Decides whether a part stands beside a structural one: IsPlacementValid settles whether the
 * level asks for it, HasStructuralNeighbour looks at the cells.
 */
#include "Game/Contraption/AnchoredPartBase.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::AnchoredPartBase, Game::kGameImage, "", "AnchoredPartBase")
{
    MANAGED_METHOD(HasStructuralNeighbour);
}

namespace Game
{
using managed::Ref;

bool AnchoredPartBase::IsPlacementValid()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || !director->get_PartRuleFlag() || !contraption)
        return true;
    return HasStructuralNeighbour(contraption, gridX, gridY);
}

bool AnchoredPartBase::HasStructuralNeighbour(const Ref<Contraption>& contraption, int32_t x, int32_t y)
{
    // No contraption means no support here, whereas IsPlacementValid has already answered true in
    // that case.
    if (!contraption)
        return false;
    Ref<Contraption::PartList> neighbours = contraption->GetNeighbourParts(x, y);
    int32_t supports = 0;
    // Null entries are skipped, and one structural neighbour is enough.
    for (int32_t i = 0; i < neighbours->get_Count(); ++i)
        if (Ref<PartBase> neighbour = neighbours->get_Item(i); neighbour && neighbour->IsStructural())
            ++supports;
    return supports > 0;
}
}  // namespace Game
