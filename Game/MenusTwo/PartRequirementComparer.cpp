/*
 * Ranks two tray entries by looking up each one's required total in the current level's record.
 * The lookup runs anew for every comparison, so the level must not change during a sort.
 */
#include "Game/MenusTwo/PartRequirementComparer.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/MenusTwo/EpisodeLevels.h"

MANAGED_REGISTER(Game::PartRequirementComparer, Game::kGameImage, "", "PartRequirementComparer")
{
    builder.Sealed().Implements<managed::IComparer<managed::Ref<Game::PartCountEntry>>>();
    MANAGED_FIELD(gameData).Private();
    MANAGED_METHOD(Compare);
    MANAGED_METHOD(GetRequirement);
}

namespace Game
{
using managed::Ref;

int32_t PartRequirementComparer::GetRequirement(int32_t kind)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<EpisodeLevels> levels = gameData ? gameData->episodeLevels : nullptr;
    Ref<LevelRecord> record = context && levels ? levels->FindLevelRecord(context->GetCurrentLevelName()) : nullptr;
    // The first pair of the kind decides; a null record or list ends the loop at once.
    for (int32_t i = 0; record && record->entries && i < record->entries->get_Count(); ++i)
        if (Ref<LevelRecordEntry> pair = record->entries->get_Item(i); pair && pair->partKind == kind)
            return pair->requiredTotal;
    return -1;
}

int32_t PartRequirementComparer::Compare(Ref<PartCountEntry> a, Ref<PartCountEntry> b)
{
    const int32_t ra = GetRequirement(a->get_PartKind());
    const int32_t rb = GetRequirement(b->get_PartKind());
    // Totals of -1, 0 and 20 sort in that order. Equal ones fall to sortOrder, which must be set
    // before sorting.
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (a->sortOrder != b->sortOrder)
        return a->sortOrder < b->sortOrder ? -1 : 1;
    return 0;
}
}  // namespace Game
