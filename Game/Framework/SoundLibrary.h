#pragma once
// SoundLibrary: the game data's sounds: the level music entries (two prefabs each, the first set one
// plays), the sounds of building, runs and prompts, and the contraption parts' sounds, each with the
// reference it is resolved from.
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
    using ReferenceList = managed::List<managed::Ref<FallbackValueSelector>>;

    // The default music of the game's two music kinds, loaded when asked for.
    managed::Ref<FallbackValueSelector> musicTrack1;
    managed::Ref<FallbackValueSelector> musicTrack2;
    // Entries 1 to 7 at indices 0 to 6.
    managed::Ref<managed::List<managed::Ref<MusicEntry>>> music;
    // The sounds: each is its reference followed by the source (or sources) resolved from it.
    managed::Ref<FallbackValueSelector> partPlacedReference;
    managed::Ref<ZelvoEngine::AudioSource> partPlaced;
    managed::Ref<FallbackValueSelector> partRemovedReference;
    managed::Ref<ZelvoEngine::AudioSource> partRemoved;
    managed::Ref<FallbackValueSelector> dropCancelledReference;
    managed::Ref<ZelvoEngine::AudioSource> dropCancelled;
    managed::Ref<FallbackValueSelector> levelCompleteAReference;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteA;
    managed::Ref<FallbackValueSelector> levelCompleteBReference;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteB;
    managed::Ref<FallbackValueSelector> runStartReference;
    managed::Ref<ZelvoEngine::AudioSource> runStart;
    managed::Ref<FallbackValueSelector> promptOpenReference;
    managed::Ref<ZelvoEngine::AudioSource> promptOpen;
    managed::Ref<FallbackValueSelector> promptCloseReference;
    managed::Ref<ZelvoEngine::AudioSource> promptClose;
    // A breakable target bursting.
    managed::Ref<FallbackValueSelector> targetBurstReference;
    managed::Ref<ZelvoEngine::AudioSource> targetBurst;
    // A level's explosive crate going off.
    managed::Ref<FallbackValueSelector> explosionReference;
    managed::Ref<ZelvoEngine::AudioSource> explosion;
    // The camera's overview opening and closing.
    managed::Ref<FallbackValueSelector> overviewOpenReference;
    managed::Ref<ZelvoEngine::AudioSource> overviewOpen;
    managed::Ref<FallbackValueSelector> overviewCloseReference;
    managed::Ref<ZelvoEngine::AudioSource> overviewClose;
    // A motor wheel's rolling loop, and its spin-out on slippery ground: a one-shot, then a loop.
    managed::Ref<FallbackValueSelector> wheelRollReference;
    managed::Ref<ZelvoEngine::AudioSource> wheelRoll;
    managed::Ref<FallbackValueSelector> wheelSpinStartReference;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinStart;
    managed::Ref<FallbackValueSelector> wheelSpinLoopReference;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinLoop;
    // The parts' impact sounds (light up to a normal speed of 8, heavy above) and break sounds, for
    // sound materials 1 and 2; a rolling part's impact list; the sliding loops.
    managed::Ref<ReferenceList> lightImpacts1References;
    managed::Ref<SoundList> lightImpacts1;
    managed::Ref<ReferenceList> heavyImpacts1References;
    managed::Ref<SoundList> heavyImpacts1;
    managed::Ref<ReferenceList> breaks1References;
    managed::Ref<SoundList> breaks1;
    managed::Ref<ReferenceList> lightImpacts2References;
    managed::Ref<SoundList> lightImpacts2;
    managed::Ref<ReferenceList> heavyImpacts2References;
    managed::Ref<SoundList> heavyImpacts2;
    managed::Ref<ReferenceList> breaks2References;
    managed::Ref<SoundList> breaks2;
    managed::Ref<ReferenceList> rollingPartImpactsReferences;
    managed::Ref<SoundList> rollingPartImpacts;
    managed::Ref<ReferenceList> slideLoopsReferences;
    managed::Ref<SoundList> slideLoops;
    // The engines' loops: kinds 16, 26 and 25.
    managed::Ref<FallbackValueSelector> engineLoopAReference;
    managed::Ref<ZelvoEngine::AudioSource> engineLoopA;
    managed::Ref<FallbackValueSelector> engineLoopBReference;
    managed::Ref<ZelvoEngine::AudioSource> engineLoopB;
    managed::Ref<FallbackValueSelector> engineLoopCReference;
    managed::Ref<ZelvoEngine::AudioSource> engineLoopC;
    managed::Ref<FallbackValueSelector> switchClickReference;
    managed::Ref<ZelvoEngine::AudioSource> switchClick;
    // A flying debris piece's launch.
    managed::Ref<FallbackValueSelector> debrisLaunchReference;
    managed::Ref<ZelvoEngine::AudioSource> debrisLaunch;
    // The grappling hook's shot, release, attach, snap and reload sounds and its reel loop.
    managed::Ref<ZelvoEngine::AudioSource> hookFire;
    managed::Ref<ZelvoEngine::AudioSource> hookRelease;
    managed::Ref<ZelvoEngine::AudioSource> hookAttach;
    managed::Ref<ZelvoEngine::AudioSource> hookSnap;
    managed::Ref<ZelvoEngine::AudioSource> hookReload;
    managed::Ref<ZelvoEngine::AudioSource> hookReel;
    // The sling's bands let go.
    managed::Ref<ZelvoEngine::AudioSource> bandRelease;
    // Level machines: a link chain tearing, a floater popping, the blower fan's start and loop, a
    // pressure switch going down and up, a bonus pickup taken.
    managed::Ref<ZelvoEngine::AudioSource> chainSnap;
    managed::Ref<ZelvoEngine::AudioSource> floaterPop;
    managed::Ref<ZelvoEngine::AudioSource> fanStart;
    managed::Ref<ZelvoEngine::AudioSource> fanLoop;
    managed::Ref<ZelvoEngine::AudioSource> switchPress;
    managed::Ref<ZelvoEngine::AudioSource> switchRelease;
    managed::Ref<ZelvoEngine::AudioSource> pickupTaken;
    // Level boxes collected, creatures waking, launching and knocked out, rewards and their pieces.
    managed::Ref<ZelvoEngine::AudioSource> partBox;
    managed::Ref<ZelvoEngine::AudioSource> announcingBox;
    managed::Ref<ZelvoEngine::AudioSource> critterWake;
    managed::Ref<ZelvoEngine::AudioSource> critterLaunch;
    managed::Ref<ZelvoEngine::AudioSource> creatureKnock;
    managed::Ref<SoundList> collectSounds;
    managed::Ref<SoundList> pieceSpawnSounds;
    managed::Ref<SoundList> pieceArrivalSounds;
    // A rolling part's scrape loop.
    managed::Ref<FallbackValueSelector> rollingScrapeReference;
    managed::Ref<ZelvoEngine::AudioSource> rollingScrape;
    // The contraption's extras switched on: the core magnet, the core attachment, the power boost
    // and the edge decoration.
    managed::Ref<FallbackValueSelector> magnetOnReference;
    managed::Ref<ZelvoEngine::AudioSource> magnetOn;
    managed::Ref<FallbackValueSelector> attachmentOnReference;
    managed::Ref<ZelvoEngine::AudioSource> attachmentOn;
    managed::Ref<FallbackValueSelector> powerBoostReference;
    managed::Ref<ZelvoEngine::AudioSource> powerBoost;
    managed::Ref<FallbackValueSelector> edgeDecorationReference;
    managed::Ref<ZelvoEngine::AudioSource> edgeDecoration;
    // The currency counter's loop while it counts.
    managed::Ref<FallbackValueSelector> countingLoopReference;
    managed::Ref<ZelvoEngine::AudioSource> countingLoop;
    // The building screen: a part turned by a tap, and a part unlocked for currency.
    managed::Ref<FallbackValueSelector> partTurnedReference;
    managed::Ref<ZelvoEngine::AudioSource> partTurned;
    managed::Ref<FallbackValueSelector> partUnlockedReference;
    managed::Ref<ZelvoEngine::AudioSource> partUnlocked;
    // A group of parts reaching a level's part-group trigger.
    managed::Ref<FallbackValueSelector> partGroupTriggeredReference;
    managed::Ref<ZelvoEngine::AudioSource> partGroupTriggered;
    // The menus: a story screen's opening sound, the click of a pressed menu widget and a book's
    // page turn. A missing click falls back to the one in the resources.
    managed::Ref<ZelvoEngine::AudioSource> sceneSound3;
    managed::Ref<ZelvoEngine::AudioSource> menuClick;
    managed::Ref<ZelvoEngine::AudioSource> pageTurn;

    void Construct();
    // The default music prefabs; null when the reference names nothing loadable.
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack1() { return musicTrack1->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack2() { return musicTrack2->Select<ZelvoEngine::GameObject>(); }
    // Music entry n (1-based), or none.
    managed::Ref<MusicEntry> GetMusic(int32_t entry);
    // Resolves every sound from its reference. A sound whose reference names nothing (or whose
    // reference list is missing or empty) keeps the source stored with it.
    void ResolveAll();
    // The audio source of the referenced prefab; null when the reference names nothing loadable or
    // the prefab has no audio source.
    static managed::Ref<ZelvoEngine::AudioSource> ResolveSource(const managed::Ref<FallbackValueSelector>& reference);
    // The sources of the references in order, without those that resolve to null.
    static managed::Ref<SoundList> ResolveSources(const managed::Ref<ReferenceList>& references);
    // The list's sounds for a random pick; null for a missing or empty list.
    static managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> Choices(const managed::Ref<SoundList>& list);
};
}  // namespace Game
