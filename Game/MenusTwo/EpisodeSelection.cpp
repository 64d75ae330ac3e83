#include "Game/MenusTwo/EpisodeSelection.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Utility/TimeScaleControl.h"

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

Ref<String> EpisodeSelection::GetDisplayName(Ref<String> key)
{
    Ref<EpisodeInfo> entry = FindEntry(key);
    return entry ? entry->GetDisplayName() : String::FromUtf8(kDefaultDisplayName);
}

void EpisodeSelection::ResumeTime()
{
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
}

void EpisodeSelection::SelectAsLevelSource() { LevelContext::get_Instance()->SetEpisodeSource(Ref<EpisodeSelection>(this)); }

void EpisodeSelection::StartEntry(Ref<String> key) { LevelContext::get_Instance()->StartEpisodeEntry(key); }

void EpisodeSelection::LoadMenu() { LevelContext::LoadFixedScene(true); }
}  // namespace Game
