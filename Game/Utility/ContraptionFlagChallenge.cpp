/*
 * Answers whether the running contraption is still whole at the moment of the call: without a
 * director or a running contraption the answer is false, although no joint broke then either.
 */
#include "Game/Utility/ContraptionFlagChallenge.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"

MANAGED_REGISTER(Game::ContraptionFlagChallenge, Game::kGameImage, "", "ContraptionFlagChallenge")
{
}

namespace Game
{
bool ContraptionFlagChallenge::IsMet()
{
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    managed::Ref<Contraption> run = director ? director->runContraption : nullptr;
    return run && !run->get_HasBrokenJoint();
}
}  // namespace Game
