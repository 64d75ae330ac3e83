/*
 * Swaps a placeholder object for a clone of its prefab once, in Start. If there is no prefab or no
 * clone, the placeholder stays.
 */
#include "Game/Levels/PrefabReplacer.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PrefabReplacer, Game::kGameImage, "", "PrefabReplacer")
{
    MANAGED_FIELD(prefab);
    MANAGED_METHOD(Start);
}

namespace Game
{
void PrefabReplacer::Start()
{
    if (!prefab)
        return;
    managed::Ref<ZelvoEngine::GameObject> clone =
        managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (!clone)
        return;
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    managed::Ref<ZelvoEngine::Transform> at = clone->get_transform();
    // The parent comes first because the local values copied below are relative to it.
    at->set_parent(own->get_parent());
    at->set_localPosition(own->get_localPosition());
    at->set_localRotation(own->get_localRotation());
    at->set_localScale(own->get_localScale());
    // Comes last, after the pose has been read from this object.
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
