// The gameplay director's building rules: which grid cells may hold parts and how many parts of a
// kind the level allows.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PartKind.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Levels/ProgressStore.h"

namespace Game
{
using managed::Ref;

namespace
{
// Decides which grid cells may hold parts, using one bit mask per row, and how many parts of a
// kind the level allows, using the allowance lists and, in sandbox mode, stored counts as well.
// IsBuildCell relies on the bounds that ComputeGridShape derives from the same rows. The goal item
// tests build on GetPartAllowance, so a changed allowance also changes what the goal requires.
int32_t FirstCount(const Ref<GameplayDirector::AllowanceList>& list, int32_t kind)
{
    for (int32_t i = 0; list && i < list->get_Count(); ++i)
        if (Ref<PartAllowance> entry = list->get_Item(i); entry && entry->kind == kind)
            return entry->count;
    return 0;
}
}  // namespace

bool GameplayDirector::IsBuildCell(int32_t x, int32_t y)
{
    if (x < gridMinX || x > gridMaxX || y < 0 || y >= gridRowCount)
        return false;
    // The row list runs from top to bottom while y grows upward: with 5 rows, y = 0 reads row 4
    // and y = 4 reads row 0.
    const int32_t row = gridRowCount - y - 1;
    if (!gridRows || row >= gridRows->get_Count())
        return false;
    // Bit 0 is the leftmost column: with gridMinX at -2, x = 0 tests bit 2. Stopping below 31
    // keeps the shift clear of the sign bit.
    const int32_t bit = x - gridMinX;
    return bit < 31 && (gridRows->get_Item(row) & (1 << bit)) != 0;
}

int32_t GameplayDirector::GetPartAllowance(int32_t kind)
{
    int32_t sum = FirstCount(partAllowances, kind);
    if (useBonusAllowances)
        sum += FirstCount(bonusPartAllowances, kind);
    if (!sandboxMode)
        return sum;
    const Ref<managed::String> kindName = PartKindName(kind);
    if (!levelPartsOnly)
        sum += ProgressStore::GetParts(kindName);
    return sum + ProgressStore::GetLevelParts(LevelName(), kindName);
}

void GameplayDirector::SetPartAllowance(int32_t kind, int32_t count)
{
    // Changes the first entry of the kind, the same one FirstCount reads, so a later duplicate
    // cannot hide the new count.
    for (int32_t i = 0; i < partAllowances->get_Count(); ++i)
        if (Ref<PartAllowance> entry = partAllowances->get_Item(i); entry && entry->kind == kind)
        {
            entry->count = count;
            return;
        }
    partAllowances->Add(managed::New<PartAllowance>(kind, count));
}

int32_t GameplayDirector::CountDesignParts(int32_t kind)
{
    if (!designContraption || !designContraption->parts)
        return 0;
    int32_t count = 0;
    for (int32_t i = 0; i < designContraption->parts->get_Count(); ++i)
        if (Ref<PartBase> part = designContraption->parts->get_Item(i); part && part->kind == kind)
            ++count;
    return count;
}

bool GameplayDirector::HasGoalItemA() { return !sandboxMode && GetPartAllowance(36) > 0; }

bool GameplayDirector::HasGoalItemB() { return !sandboxMode && GetPartAllowance(42) > 0; }
}  // namespace Game
