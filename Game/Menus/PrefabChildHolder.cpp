/*
 * Start makes the copy of the prefab and puts it under this object, and OnDestroy destroys that
 * copy and settles the director's pending first showing. Without a prefab, no copy is made, yet
 * OnDestroy still does the rest.
 */
#include "Game/Menus/PrefabChildHolder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/ProgressStore.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PrefabChildHolder, Game::kGameImage, "", "PrefabChildHolder")
{
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(instance);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
void PrefabChildHolder::Start()
{
    ZelvoEngine::Resources::UnloadUnusedAssets();
    if (!prefab)
        return;
    instance = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    instance->get_transform()->set_parent(get_transform());
}

void PrefabChildHolder::OnDestroy()
{
    if (instance)
        ZelvoEngine::Object::Destroy(instance.Get());
    // A holder outside a level scene has no director to ask.
    managed::Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Clearing the director's flag along with the write means that a second holder going later
    // finds nothing pending and does not store the key again.
    if (director && director->firstShowPending)
    {
        director->firstShowPending = false;
        ProgressStore::SetBool(managed::String::FromUtf8(kFirstShownKey), true, ProgressStore::LocalStore);
    }
    ZelvoEngine::Resources::UnloadUnusedAssets();
}
}  // namespace Game
