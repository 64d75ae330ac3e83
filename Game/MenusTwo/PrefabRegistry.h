#pragma once
// PrefabRegistry: the icons that texts may embed, authored on a prefab of the resources. The first
// request instantiates the prefab and keeps its registry as the instance; a request after that
// instance was destroyed (its scene unloaded) instantiates it again.
#include "Game/MenusTwo/NamedValue.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PrefabRegistry : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PrefabRegistry, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPrefabPath = "InlineIcons";

    managed::Ref<managed::List<managed::Ref<NamedValue>>> Entries;
    managed::Ref<managed::List<managed::Ref<managed::String>>> NameCache;
    static managed::Ref<PrefabRegistry> Instance;

    // Null when the prefab is missing.
    static managed::Ref<PrefabRegistry> get_Instance();
    static void set_Instance(managed::Ref<PrefabRegistry> registry) { Instance = std::move(registry); }
    // The first entry of that name (ordinal); null for a null or empty name without a search.
    managed::Ref<NamedValue> FindEntry(managed::Ref<managed::String> name);
    // Every entry's name in order, built on first use and not rebuilt while it has any.
    managed::Ref<managed::List<managed::Ref<managed::String>>> get_Names();
};
}  // namespace Game
