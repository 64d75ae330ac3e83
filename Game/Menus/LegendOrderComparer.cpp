/*
 * Compares two legend icons by a float order read from each icon's PartIndicator, so an ascending
 * sort puts the lower orders first.
 */
#include "Game/Menus/LegendOrderComparer.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/PartIndicator.h"

MANAGED_REGISTER(Game::LegendOrderComparer, Game::kGameImage, "", "LegendOrderComparer")
{
    builder.Sealed().Implements<managed::IComparer<managed::Ref<ZelvoEngine::GameObject>>>();
    MANAGED_FIELD(defaultOrder);
    MANAGED_METHOD(Compare);
}

namespace Game
{
float LegendOrderComparer::OrderOf(const managed::Ref<ZelvoEngine::GameObject>& icon) const
{
    // A null icon is treated like an icon without an indicator: both take defaultOrder, so two of
    // them compare as equal.
    managed::Ref<PartIndicator> indicator = icon ? icon->GetComponent<PartIndicator>() : nullptr;
    return indicator ? indicator->order : defaultOrder;
}

int32_t LegendOrderComparer::Compare(managed::Ref<ZelvoEngine::GameObject> a, managed::Ref<ZelvoEngine::GameObject> b)
{
    const float x = OrderOf(a), y = OrderOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
}  // namespace Game
