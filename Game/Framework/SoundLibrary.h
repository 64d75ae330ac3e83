#pragma once
// SoundLibrary: the game data's sounds: the level music entries (two prefabs each, the first set one
// plays), the sounds of building, runs and prompts, and the contraption parts' sounds.
#include "Game/Framework/FallbackValueSelector.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class MusicEntry final : public managed::Object
{
    MANAGED_CLASS(MusicEntry, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> first;
    managed::Ref<ZelvoEngine::GameObject> second;

    managed::Ref<ZelvoEngine::GameObject> GetPrefab() const { return first ? first : second; }
};

class SoundLibrary final : public managed::Object
{
    MANAGED_CLASS(SoundLibrary, managed::Object)
public:
    using SoundList = managed::List<managed::Ref<ZelvoEngine::AudioSource>>;

    // The default music of the game's two music kinds, loaded when asked for.
    managed::Ref<FallbackValueSelector> musicTrack1;
    managed::Ref<FallbackValueSelector> musicTrack2;
    // Entries 1 to 7 at indices 0 to 6.
    managed::Ref<managed::List<managed::Ref<MusicEntry>>> music;
    managed::Ref<ZelvoEngine::AudioSource> partPlaced;
    managed::Ref<ZelvoEngine::AudioSource> partRemoved;
    managed::Ref<ZelvoEngine::AudioSource> dropCancelled;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteA;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteB;
    managed::Ref<ZelvoEngine::AudioSource> runStart;
    managed::Ref<ZelvoEngine::AudioSource> promptOpen;
    managed::Ref<ZelvoEngine::AudioSource> promptClose;
    // A breakable target bursting.
    managed::Ref<ZelvoEngine::AudioSource> targetBurst;
    // The camera's overview opening and closing.
    managed::Ref<ZelvoEngine::AudioSource> overviewOpen;
    managed::Ref<ZelvoEngine::AudioSource> overviewClose;
    // A motor wheel's rolling loop, and its spin-out on slippery ground: a one-shot, then a loop.
    managed::Ref<ZelvoEngine::AudioSource> wheelRoll;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinStart;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinLoop;
    // The parts' impact sounds (light up to a normal speed of 8, heavy above) and break sounds, for
    // sound materials 1 and 2; a rolling part's impact list; the sliding loops.
    managed::Ref<SoundList> lightImpacts1;
    managed::Ref<SoundList> heavyImpacts1;
    managed::Ref<SoundList> breaks1;
    managed::Ref<SoundList> lightImpacts2;
    managed::Ref<SoundList> heavyImpacts2;
    managed::Ref<SoundList> breaks2;
    managed::Ref<SoundList> rollingPartImpacts;
    managed::Ref<SoundList> slideLoops;
    // The engines' loops: kinds 16, 26 and 25.
    managed::Ref<ZelvoEngine::AudioSource> engineLoopA;
    managed::Ref<ZelvoEngine::AudioSource> engineLoopB;
    managed::Ref<ZelvoEngine::AudioSource> engineLoopC;
    managed::Ref<ZelvoEngine::AudioSource> switchClick;
    // A flying debris piece's launch.
    managed::Ref<ZelvoEngine::AudioSource> debrisLaunch;
    // A rolling part's scrape loop.
    managed::Ref<ZelvoEngine::AudioSource> rollingScrape;
    // The contraption's extras switched on: the core magnet, the core attachment, the power boost
    // and the edge decoration.
    managed::Ref<ZelvoEngine::AudioSource> magnetOn;
    managed::Ref<ZelvoEngine::AudioSource> attachmentOn;
    managed::Ref<ZelvoEngine::AudioSource> powerBoost;
    managed::Ref<ZelvoEngine::AudioSource> edgeDecoration;

    void Construct();
    // The default music prefabs; null when the reference names nothing loadable.
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack1() { return musicTrack1->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack2() { return musicTrack2->Select<ZelvoEngine::GameObject>(); }
    // Music entry n (1-based), or none.
    managed::Ref<MusicEntry> GetMusic(int32_t entry);
    // The list's sounds for a random pick; null for a missing or empty list.
    static managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> Choices(const managed::Ref<SoundList>& list);
};
}  // namespace Game
