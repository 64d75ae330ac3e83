#pragma once
// ContraptionDataset: a contraption as the player built it, one unit per part on the build grid.
#include "Platform/Managed/List.h"

namespace Game
{
class ContraptionDatasetUnit final : public managed::Object
{
    MANAGED_CLASS(ContraptionDatasetUnit, managed::Object)
public:
    int32_t x = 0;
    int32_t y = 0;
    // The part's type code.
    int32_t partType = 0;
    // The part's rotation code.
    int32_t rot = 0;
    bool flipped = false;

    ContraptionDatasetUnit() = default;
    ContraptionDatasetUnit(int32_t x, int32_t y, int32_t partType, int32_t rot, bool flipped)
        : x(x), y(y), partType(partType), rot(rot), flipped(flipped)
    {
    }
};

class ContraptionDataset final : public managed::Object
{
    MANAGED_CLASS(ContraptionDataset, managed::Object)
public:
    using Units = managed::List<managed::Ref<ContraptionDatasetUnit>>;

    managed::Ref<Units> unitList = managed::New<Units>();

    managed::Ref<Units> GetUnits() { return unitList; }
    void AddUnit(int32_t x, int32_t y, int32_t partType, int32_t rot, bool flipped);
};
}  // namespace Game
