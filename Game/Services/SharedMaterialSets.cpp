/*
 * Gives access to one shared set of material lists stored on a prefab. GetInstance keeps an
 * instantiated copy in the static instance and returns it on later calls, while LoadFromPrefab
 * reads the component on the loaded prefab and leaves that static alone. Both load through the
 * same helper, which yields null when there is no such game object.
 */
#include "Game/Services/SharedMaterialSets.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::SharedMaterialSets, Game::kGameImage, "", "SharedMaterialSets")
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_FIELD(Primary);
    MANAGED_FIELD(SetA);
    MANAGED_FIELD(SetB);
    MANAGED_FIELD(SetC);
    MANAGED_METHOD(get_Primary);
    MANAGED_METHOD(get_SetA);
    MANAGED_METHOD(get_SetB);
    MANAGED_METHOD(get_SetC);
    MANAGED_METHOD(GetInstance);
    MANAGED_METHOD(LoadFromPrefab);
}

namespace Game
{
using managed::Ref;

Ref<SharedMaterialSets> SharedMaterialSets::instance;

namespace
{
Ref<ZelvoEngine::GameObject> LoadMaterialSetsPrefab()
{
    return managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(SharedMaterialSets::kPrefabPath),
                                                                             managed::ClassOf<ZelvoEngine::GameObject>()->GetSystemType()));
}
}  // namespace

Ref<SharedMaterialSets> SharedMaterialSets::GetInstance()
{
    // A destroyed copy tests as false too, so the next call builds a new one.
    if (instance)
        return instance;
    Ref<ZelvoEngine::GameObject> prefab = LoadMaterialSetsPrefab();
    if (!prefab)
        return instance;
    Ref<ZelvoEngine::GameObject> copy = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    instance = copy->GetComponent<SharedMaterialSets>();
    return instance;
}

// Makes no copy: callers see the lists the prefab itself holds, so changing them changes the
// shared asset.
Ref<SharedMaterialSets> SharedMaterialSets::LoadFromPrefab()
{
    Ref<ZelvoEngine::GameObject> prefab = LoadMaterialSetsPrefab();
    return prefab ? prefab->GetComponent<SharedMaterialSets>() : nullptr;
}
}  // namespace Game
