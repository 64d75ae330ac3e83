/*
 * Judges a level goal that forbids one part type and gives the goal's icon that part's visual.
 * Initialize looks the part up through the game data, while IsMet walks the design's part list
 * afresh on each call, so a part added or removed since the last call changes the answer.
 */
#include "Game/Utility/AvoidPartChallenge.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/GoalObject.h"

MANAGED_REGISTER(Game::AvoidPartChallenge, Game::kGameImage, "", "AvoidPartChallenge")
{
    MANAGED_FIELD(partType);
}

namespace Game
{
using managed::Ref;

void AvoidPartChallenge::Initialize()
{
    kind = kAvoidKind;
    Ref<GoalObject> description = managed::As<GoalObject>(displaySlots);
    if (!description || !description->icons || description->icons->get_Count() < 1)
        return;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<ZelvoEngine::GameObject> prefab = data ? data->GetPartPrefab(partType) : nullptr;
    Ref<PartBase> part = prefab ? prefab->GetComponent<PartBase>() : nullptr;
    // A failed lookup above leaves a null instead of stopping, so without a matching part the icon
    // keeps the prefab it had.
    if (Ref<GoalIconEntry> slot = description->icons->get_Item(0); slot && part)
        slot->prefab = part->GetVisualObject();
}

bool AvoidPartChallenge::IsMet()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director)
        return false;
    // A director without a design or part list counts as met, since no forbidden part is found.
    Ref<Contraption> design = director->get_DesignContraption();
    Ref<Contraption::PartList> parts = design ? design->get_PartList() : nullptr;
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->kind == partType)
            return false;
    return true;
}
}  // namespace Game
