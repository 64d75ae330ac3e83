#include "Game/Utility/ObjectStateChallenge.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::ObjectStateChallenge, Game::kGameImage, "", "ObjectStateChallenge")
{
    MANAGED_FIELD(objectNumber);
    MANAGED_FIELD(target);
    MANAGED_METHOD(FindTarget);
}

namespace Game
{
managed::Ref<ZelvoEngine::GameObject> ObjectStateChallenge::FindTarget()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->FindResettableByNumber(objectNumber) : nullptr;
}
}  // namespace Game
