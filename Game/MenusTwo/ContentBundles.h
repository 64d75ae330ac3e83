#pragma once
// ContentBundles: the game's content registry as the episode screens ask it: the content entries in
// the registry's order (a name and where the content lies; an empty location means it is not on the
// device), set in the scene. Which episode index names which entry is fixed by the registry's order.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ContentEntry final : public managed::Object
{
    MANAGED_CLASS(ContentEntry, managed::Object)
public:
    managed::Ref<managed::String> name;
    managed::Ref<managed::String> location;
};

class ContentBundles : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ContentBundles, ZelvoEngine::MonoBehaviour)
public:
    using EntryList = managed::List<managed::Ref<ContentEntry>>;

    managed::Ref<EntryList> entries = managed::New<EntryList>();

    // The registry of the scene; null when it has none (nothing is available then).
    static managed::Ref<ContentBundles> Instance;

    void Awake();
    void OnDestroy();

    // The registry holds an entry of that name with a non-empty location.
    static bool IsAvailable(managed::Ref<managed::String> name);
    // The content name of episode 0 to 5 (entries 0, 2, 3, 1, 4, 5); empty for another index or a
    // missing entry.
    static managed::Ref<managed::String> GetEpisodeName(int32_t episodeIndex);
};
}  // namespace Game
