/*
 * Ends a dropped item's fall in one of two ways. FeedingGame creates the shot and fills in item
 * and owner; then either FeedTargetZone calls Hit, or the ground collision ends it without a feed.
 */
#include "Game/Menus/FeedShot.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Menus/FeedingGame.h"
#include "ScriptApi/Core/Collider.h"

MANAGED_REGISTER(Game::FeedShot, Game::kGameImage, "", "FeedShot")
{
    MANAGED_FIELD(item);
    MANAGED_FIELD(owner);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Hit);
    MANAGED_METHOD(OnCollisionEnter);
}

namespace Game
{
void FeedShot::Start() { ZelvoEngine::Object::Destroy(get_gameObject().Get(), kLifetime); }

void FeedShot::Hit()
{
    // While the owner is busy the hit is ignored and the shot falls on, so the item is not spent.
    if (!owner || owner->get_IsBusy())
        return;
    owner->OnItemFed(item);
    // Keeps further contacts from counting during the short delay before removal.
    if (managed::Ref<ZelvoEngine::Collider> collider = get_collider())
        collider->set_enabled(false);
    ZelvoEngine::Object::Destroy(get_gameObject().Get(), kFedDestroyDelay);
}

void FeedShot::OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision)
{
    managed::Ref<ZelvoEngine::Collider> other = collision ? collision->get_collider() : nullptr;
    if (!other || !other->CompareTag(managed::String::FromUtf8(kGroundTag)))
        return;
    if (collision->get_relativeVelocity().get_magnitude() > kFlinchSpeed && owner && !owner->get_IsBusy())
        owner->Flinch();
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
