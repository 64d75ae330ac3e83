/*
 * Turns the first touch by a contraption's part into one CollectiblePicked event, then destroys
 * the item. The picked flag is the only state that outlasts a call and blocks later touches.
 */
#include "Game/Levels/CollectibleItem.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/CollectibleSpawnPoint.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::CollectibleItem, Game::kGameImage, "", "CollectibleItem")
{
    MANAGED_FIELD(itemKey);
    MANAGED_FIELD(spawnPoint);
    MANAGED_FIELD(picked).Private();
    MANAGED_METHOD(OnTriggerEnter);
}

namespace Game
{
void CollectibleItem::OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other)
{
    if (picked || !other)
        return;
    // The collider may sit on a child of the part, so the search climbs the parents to the nearest
    // PartBase.
    for (managed::Ref<ZelvoEngine::Transform> at = other->get_transform(); at; at = at->get_parent())
        if (managed::Ref<PartBase> part = at->GetComponent<PartBase>())
        {
            // A part outside a contraption ends the search but leaves picked false, so a later
            // touch can still count.
            if (!part->contraption)
                return;
            // Once only: two parts touching in one step must not count the item twice.
            picked = true;
            // Sent before Destroy, so listeners receive the item before its removal is requested.
            TypedEventHub<CollectiblePicked>::Send(CollectiblePicked(managed::Ref<CollectibleItem>(this)));
            ZelvoEngine::Object::Destroy(get_gameObject().Get());
            return;
        }
}
}  // namespace Game
