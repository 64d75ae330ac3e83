/*
 * Looks the gameplay director up afresh on each call and asks it about the part kind; while the
 * scene has no director the challenge counts as not met.
 */
#include "Game/Utility/DeliveryChallenge.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::DeliveryChallenge, Game::kGameImage, "", "DeliveryChallenge")
{
    MANAGED_FIELD(partKind);
}

namespace Game
{
bool DeliveryChallenge::IsMet()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director && director->IsPartKindDelivered(partKind);
}
}  // namespace Game
