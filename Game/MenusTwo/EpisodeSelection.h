#pragma once
// EpisodeSelection: the behaviour of a selection page of level sets. It answers look-ups by key in
// its catalogue, tells the level context that the next level comes from this page, and offers the
// message handlers its buttons call by name: a set with a scene of its own opens there.
#include "Game/MenusTwo/EpisodeCatalog.h"

namespace Game
{
class EpisodeSelection : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeSelection, ZelvoEngine::MonoBehaviour)
public:
    // What a key that names no set shows.
    static constexpr const char* kDefaultDisplayName = "Levels";
    // The message a set button sends with its key.
    static constexpr const char* kSelectMessage = "StartEntry";

    managed::Ref<EpisodeCatalog> Catalog;

    managed::Ref<EpisodeCatalog::EntryList> get_Entries() { return Catalog->get_Entries(); }
    managed::Ref<EpisodeInfo> FindEntry(managed::Ref<managed::String> key) { return Catalog->FindEntry(key); }
    managed::Ref<managed::String> GetDisplayName(managed::Ref<managed::String> key);

    // Message handlers.
    void ResumeTime();
    void SelectAsLevelSource();
    void StartEntry(managed::Ref<managed::String> key);
    void LoadMenu();
};
}  // namespace Game
