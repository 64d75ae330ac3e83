/*
 * Answers static questions about content through the registry that Awake stores in Instance. Both
 * lookups go through that reference and answer false or an empty string while it or its list is
 * null. The list is read afresh on each call, so a changed entry counts at once.
 */
#include "Game/MenusTwo/ContentBundles.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::ContentEntry, Game::kGameImage, "", "ContentEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(name);
    MANAGED_FIELD(location);
}

MANAGED_REGISTER(Game::ContentBundles, Game::kGameImage, "", "ContentBundles")
{
    MANAGED_FIELD(entries);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(IsAvailable);
    MANAGED_METHOD(GetEpisodeName);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<ContentBundles> ContentBundles::Instance;

void ContentBundles::Awake() { Instance = Ref<ContentBundles>(this); }

void ContentBundles::OnDestroy()
{
    // Only the current registry clears the reference, so one destroyed after another has taken
    // over leaves the newer one in place.
    if (Instance.Get() == this)
        Instance = nullptr;
}

bool ContentBundles::IsAvailable(Ref<String> name)
{
    if (!Instance || !Instance->entries)
        return false;
    for (int32_t i = 0; i < Instance->entries->get_Count(); ++i)
    {
        Ref<ContentEntry> entry = Instance->entries->get_Item(i);
        if (entry && managed::StringEquals(entry->name, name) && !managed::IsNullOrEmpty(entry->location))
            return true;
    }
    return false;
}

Ref<String> ContentBundles::GetEpisodeName(int32_t episodeIndex)
{
    static constexpr int32_t kEntryOfEpisode[] = {0, 2, 3, 1, 4, 5};
    if (episodeIndex < 0 || episodeIndex >= 6 || !Instance || !Instance->entries)
        return String::Empty();
    // With three entries, episode 2 maps to entry 3 and gets the empty name, while episode 3 maps
    // to entry 1 and gets that entry's name.
    const int32_t at = kEntryOfEpisode[episodeIndex];
    if (at >= Instance->entries->get_Count() || !Instance->entries->get_Item(at))
        return String::Empty();
    Ref<String> name = Instance->entries->get_Item(at)->name;
    return name ? name : String::Empty();
}
}  // namespace Game
