/*
 * Sets its own renderer's visibility and spawns a prefab at its own world pose in Start, while the
 * spawner itself remains.
 */
#include "Game/Levels/PrefabSpawner.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PrefabSpawner, Game::kGameImage, "", "PrefabSpawner")
{
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(attachToSelf);
    MANAGED_FIELD(rendererEnabled);
    MANAGED_METHOD(Start);
}

namespace Game
{
void PrefabSpawner::Start()
{
    // Applied before the prefab check, so it takes effect even when nothing is spawned.
    if (managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer())
        renderer->set_enabled(rendererEnabled);
    if (!prefab)
        return;
    managed::Ref<ZelvoEngine::Transform> own = get_transform();
    managed::Ref<ZelvoEngine::GameObject> clone = managed::As<ZelvoEngine::GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), own->get_position(), own->get_rotation()));
    // Attached, the clone follows this object; otherwise it is left where it was spawned.
    if (clone && attachToSelf)
        clone->get_transform()->set_parent(own);
}
}  // namespace Game
