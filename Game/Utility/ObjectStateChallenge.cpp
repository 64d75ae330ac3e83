/*
 * Decides whether a challenge is met by looking its object up afresh through the director at each
 * query, by a number that Start takes from the scene's target.
 */
#include "Game/Utility/ObjectStateChallenge.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/BreakableTarget.h"
#include "Game/Levels/ResettableObject.h"

MANAGED_REGISTER(Game::ObjectStateChallenge, Game::kGameImage, "", "ObjectStateChallenge")
{
    MANAGED_FIELD(target);
    MANAGED_FIELD(objectNumber);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(FindTarget);
}

namespace Game
{
void ObjectStateChallenge::Start()
{
    if (target)
        objectNumber = target->get_Number();
}

bool ObjectStateChallenge::IsMet()
{
    // A missing director, a number without a live object and an object without a BreakableTarget
    // all end as not met, so none of them needs a check by the caller.
    managed::Ref<ZelvoEngine::GameObject> object = FindTarget();
    managed::Ref<BreakableTarget> breakable = object ? object->GetComponent<BreakableTarget>() : nullptr;
    return breakable && breakable->IsBroken();
}

managed::Ref<ZelvoEngine::GameObject> ObjectStateChallenge::FindTarget()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->FindResettableByNumber(objectNumber) : nullptr;
}
}  // namespace Game
