/*
 * Links a selection page to LevelContext: it looks entries up, registers itself as the episode
 * source and starts the chosen entry or the menu.
 */
#include "Game/MenusTwo/EpisodeSelection.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::EpisodeSelection, Game::kGameImage, "", "EpisodeSelection")
{
    MANAGED_FIELD(Catalog);
    MANAGED_METHOD(get_Entries);
    MANAGED_METHOD(FindEntry);
    MANAGED_METHOD(GetDisplayName);
    MANAGED_METHOD(ResumeTime);
    MANAGED_METHOD(SelectAsLevelSource);
    MANAGED_METHOD(StartEntry);
    MANAGED_METHOD(LoadMenu);
}

namespace Game
{
using managed::Ref;
using managed::String;

// An unknown key yields the default name, so the caller gets text to show even then.
Ref<String> EpisodeSelection::GetDisplayName(Ref<String> key)
{
    Ref<EpisodeInfo> entry = FindEntry(key);
    return entry ? entry->GetDisplayName() : String::FromUtf8(kDefaultDisplayName);
}

void EpisodeSelection::ResumeTime()
{
    // SetPaused is called only when time is paused, so calling this while time runs changes
    // nothing.
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
}

void EpisodeSelection::SelectAsLevelSource() { LevelContext::get_Instance()->SetEpisodeSource(Ref<EpisodeSelection>(this)); }

void EpisodeSelection::StartEntry(Ref<String> key)
{
    // A set of levels with a scene of its own (its level grid) opens there; an entry without one
    // plays at once.
    Ref<EpisodeInfo> entry = Catalog ? FindEntry(key) : nullptr;
    // The scene is loaded only for a known entry that has both a scene name and at least one
    // level.
    if (entry && !managed::IsNullOrEmpty(entry->sceneName) && entry->entries->get_Count() > 0)
    {
        LevelContext::LoadNamedScene(entry->sceneName, true);
        return;
    }
    // Also reached with no catalogue or an unknown key; the key is passed on unchecked.
    LevelContext::get_Instance()->StartEpisodeEntry(key);
}

void EpisodeSelection::LoadMenu() { LevelContext::LoadFixedScene(true); }
}  // namespace Game
