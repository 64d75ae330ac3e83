/*
 * Finds transforms by name, either by recursion through a whole subtree or among direct children
 * with a prefab clone as the fallback.
 */
#include "Game/Levels/TransformSearch.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::TransformSearch, Game::kGameImage, "", "TransformSearch")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(FindDeep);
    MANAGED_METHOD(FindOrCreateChild);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;

Ref<Transform> TransformSearch::FindDeep(Ref<Transform> transform, Ref<managed::String> name)
{
    if (!transform)
        return {};
    // Asking the direct children before descending makes a near match win: with children A and X,
    // where A has its own X, the root's X is returned.
    if (Ref<Transform> direct = transform->Find(name))
        return direct;
    const int32_t count = transform->get_childCount();
    for (int32_t i = 0; i < count; ++i)
        if (Ref<Transform> found = FindDeep(transform->GetChild(i), name))
            return found;
    return {};
}

Ref<Transform> TransformSearch::FindOrCreateChild(Ref<Transform> parent, Ref<managed::String> name,
                                                  Ref<ZelvoEngine::Object> prefab, ZelvoEngine::Vector3 position,
                                                  ZelvoEngine::Quaternion rotation)
{
    // The parent must not be null. A child found here is returned as it stands, without applying
    // the position or rotation.
    if (Ref<Transform> existing = parent->Find(name))
        return existing;
    Ref<ZelvoEngine::GameObject> clone =
        managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get(), position, rotation));
    // Under this name the next call finds the clone instead of making another.
    clone->set_name(name);
    Ref<Transform> transform = clone->get_transform();
    transform->set_parent(parent);
    return transform;
}
}  // namespace Game
