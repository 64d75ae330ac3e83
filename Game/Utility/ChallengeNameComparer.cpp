/*
 * Orders two challenges by comparing their object names, for use wherever an IComparer is taken.
 */
#include "Game/Utility/ChallengeNameComparer.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::ChallengeNameComparer, Game::kGameImage, "", "ChallengeNameComparer")
{
    builder.Sealed().Implements<managed::IComparer<managed::Ref<Game::LevelChallenge>>>();
    MANAGED_METHOD(Compare);
}

namespace Game
{
// Both arguments are dereferenced, so neither may be null; equal names give zero.
int32_t ChallengeNameComparer::Compare(managed::Ref<LevelChallenge> a, managed::Ref<LevelChallenge> b)
{
    return managed::Compare(a->get_name(), b->get_name());
}
}  // namespace Game
