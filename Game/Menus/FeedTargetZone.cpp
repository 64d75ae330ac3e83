/*
 * Passes a collider that enters the trigger on to the FeedShot on the collider's own object; a
 * collider without one is ignored.
 */
#include "Game/Menus/FeedTargetZone.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/FeedShot.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::FeedTargetZone, Game::kGameImage, "", "FeedTargetZone") { MANAGED_METHOD(OnTriggerEnter); }

namespace Game
{
void FeedTargetZone::OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other)
{
    if (!other)
        return;
    if (managed::Ref<FeedShot> shot = other->get_gameObject()->GetComponent<FeedShot>())
        shot->Hit();
}
}  // namespace Game
