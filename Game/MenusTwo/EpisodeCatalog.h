#pragma once
// EpisodeCatalog: the authored list of a selection page's level sets (one hangs off the game data,
// one is referenced by each page), looked up by key.
#include "Game/Levels/LevelCatalog.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EpisodeCatalog : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EpisodeCatalog, ZelvoEngine::MonoBehaviour)
public:
    using EntryList = managed::List<managed::Ref<EpisodeInfo>>;

    // Objects authored on the catalogue's prefab for other screens; nothing here reads them.
    managed::Ref<ZelvoEngine::Object> ObjectA;
    managed::Ref<ZelvoEngine::Object> ObjectB;
    managed::Ref<ZelvoEngine::Object> ObjectC;
    managed::Ref<ZelvoEngine::Object> ObjectD;
    managed::Ref<ZelvoEngine::Object> ObjectE;
    managed::Ref<ZelvoEngine::Object> ObjectF;
    managed::Ref<EntryList> Entries = managed::New<EntryList>();

    managed::Ref<ZelvoEngine::Object> get_ObjectA() { return ObjectA; }
    managed::Ref<ZelvoEngine::Object> get_ObjectB() { return ObjectB; }
    managed::Ref<ZelvoEngine::Object> get_ObjectC() { return ObjectC; }
    managed::Ref<ZelvoEngine::Object> get_ObjectD() { return ObjectD; }
    managed::Ref<ZelvoEngine::Object> get_ObjectE() { return ObjectE; }
    managed::Ref<ZelvoEngine::Object> get_ObjectF() { return ObjectF; }
    managed::Ref<EntryList> get_Entries() { return Entries; }
    // The first entry of that key (ordinal); null when none has it.
    managed::Ref<EpisodeInfo> FindEntry(managed::Ref<managed::String> key);
};
}  // namespace Game
