/*
 * Hands each contact to TryReach together with kSpecialPartKind; that one override is all it adds
 * to BreakableTarget.
 */
#include "Game/Levels/SpecialPartTarget.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SpecialPartTarget, Game::kGameImage, "", "SpecialPartTarget") {}

namespace Game
{
void SpecialPartTarget::TestContact(managed::Ref<PartBase> part, managed::Ref<ZelvoEngine::Collider> collider)
{
    TryReach(part, collider, kSpecialPartKind);
}
}  // namespace Game
