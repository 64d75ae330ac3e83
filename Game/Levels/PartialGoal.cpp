/*
 * Reacts once to a single required kind. TestContact replaces the base test and leaves out the
 * core; OnGoalPartReached then reports the kind to the director, plays the effects and calls
 * Finish.
 */
#include "Game/Levels/PartialGoal.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::PartialGoal, Game::kGameImage, "", "PartialGoal")
{
    MANAGED_METHOD(OnGoalPartReached).Virtual();
}

namespace Game
{
using managed::Ref;

void PartialGoal::TestContact(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider)
{
    if (requiredPartKind == 0)
        return;
    Ref<Contraption> contraption = part->contraption;
    Ref<PartBase> target = contraption->FindPartOfKind(requiredPartKind);
    if (!target)
        return;
    bool counts = contraption->AreConnected(part, collider, target);
    Ref<Contraption::PartList> parts = contraption->parts;
    // Unlike TryReach, no distance is measured: one listed part with the touching part's
    // groupIndex is enough, and that can be the touching part itself.
    for (int32_t i = 0; !counts && parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> other = parts->get_Item(i);
        counts = other && other->groupIndex == part->groupIndex;
    }
    if (counts)
        OnGoalPartReached(target);
}

void PartialGoal::OnGoalPartReached(Ref<PartBase> target)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // reached is set only after the report, so a contact made while there is no director does not
    // use up the goal.
    if (reached || !target || !director)
        return;
    director->OnPartReachedGoal(target->kind);
    PlayFinishEffects();
    reached = true;
    Finish();
}
}  // namespace Game
