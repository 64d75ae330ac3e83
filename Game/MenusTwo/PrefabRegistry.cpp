/*
 * Serves named entries from one registry component that is created on first request. Lookups walk
 * the list in order, while the list of names is built once and then handed out again.
 */
#include "Game/MenusTwo/PrefabRegistry.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PrefabRegistry, Game::kGameImage, "", "PrefabRegistry")
{
    MANAGED_FIELD(Entries);
    MANAGED_FIELD(NameCache);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(set_Instance);
    MANAGED_METHOD(FindEntry);
    MANAGED_METHOD(get_Names);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<PrefabRegistry> PrefabRegistry::Instance;

Ref<PrefabRegistry> PrefabRegistry::get_Instance()
{
    // A missing prefab leaves the instance null, so the load is tried again at the next request.
    if (!Instance)
    {
        Ref<ZelvoEngine::Object> prefab = ZelvoEngine::Resources::Load(String::FromUtf8(kPrefabPath),
                                                                         managed::TypeObjectOf<ZelvoEngine::GameObject>());
        if (prefab)
        {
            Ref<ZelvoEngine::GameObject> clone = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
            Instance = clone->GetComponent<PrefabRegistry>();
        }
    }
    return Instance;
}

// Names must match exactly, including case. Null entries and entries without a name are passed
// over, and of two entries with the same name the earlier one wins.
Ref<NamedValue> PrefabRegistry::FindEntry(Ref<String> name)
{
    if (!Entries || !name || name->get_Length() == 0)
        return nullptr;
    for (int32_t i = 0; i < Entries->get_Count(); ++i)
    {
        Ref<NamedValue> entry = Entries->get_Item(i);
        if (entry && entry->Name && entry->Name->View() == name->View())
            return entry;
    }
    return nullptr;
}

Ref<managed::List<Ref<String>>> PrefabRegistry::get_Names()
{
    // Callers get the cached list itself, so changing it changes what later callers see. Entries
    // added once it has names do not appear in it.
    if (NameCache && NameCache->get_Count() > 0)
        return NameCache;
    NameCache = managed::New<managed::List<Ref<String>>>();
    if (Entries)
        for (int32_t i = 0; i < Entries->get_Count(); ++i)
            NameCache->Add(Entries->get_Item(i) ? Entries->get_Item(i)->Name : nullptr);
    return NameCache;
}
}  // namespace Game
