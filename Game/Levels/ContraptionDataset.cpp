/*
 * Registers the two types and their fields with the managed runtime, and adds a unit to a
 * contraption by wrapping its five values in a new object at the end of the list.
 */
#include "Game/Levels/ContraptionDataset.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ContraptionDatasetUnit, Game::kGameImage, "", "ContraptionDatasetUnit")
{
    builder.Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(partType);
    MANAGED_FIELD(rot);
    MANAGED_FIELD(flipped);
}

MANAGED_REGISTER(Game::ContraptionDataset, Game::kGameImage, "", "ContraptionDataset")
{
    builder.Sealed();
    MANAGED_FIELD(unitList);
    MANAGED_METHOD(GetUnits);
    MANAGED_METHOD(AddUnit);
}

namespace Game
{
void ContraptionDataset::AddUnit(int32_t x, int32_t y, int32_t partType, int32_t rot, bool flipped)
{
    unitList->Add(managed::New<ContraptionDatasetUnit>(x, y, partType, rot, flipped));
}
}  // namespace Game
