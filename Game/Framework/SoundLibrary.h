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
    // Out of line: generated once, not in every unit that makes or releases one.
    SoundLibrary();
    ~SoundLibrary() override;
    using SoundList = managed::List<managed::Ref<ZelvoEngine::AudioSource>>;
    using ReferenceList = managed::List<managed::Ref<FallbackValueSelector>>;

    // The twelve references resolved when asked for: music tracks 1 to 5 (the default music of the
    // level context's two music kinds, then the menu, level and ending tracks of the music manager),
    // and scene sounds 1 to 7.
    managed::Ref<FallbackValueSelector> musicTrack1;
    managed::Ref<FallbackValueSelector> musicTrack2;
    managed::Ref<FallbackValueSelector> musicTrack3;
    managed::Ref<FallbackValueSelector> musicTrack4;
    managed::Ref<FallbackValueSelector> musicTrack5;
    managed::Ref<FallbackValueSelector> sceneSound1;
    managed::Ref<FallbackValueSelector> sceneSound2;
    managed::Ref<FallbackValueSelector> sceneSound3;
    managed::Ref<FallbackValueSelector> sceneSound4;
    managed::Ref<FallbackValueSelector> sceneSound5;
    managed::Ref<FallbackValueSelector> sceneSound6;
    managed::Ref<FallbackValueSelector> sceneSound7;
    // Entries 1 to 7 at indices 0 to 6.
    managed::Ref<managed::List<managed::Ref<MusicEntry>>> music;
    // The 87 sound slots, in the data asset's order: each is its reference followed by the source (or
    // sources) resolved from it. Slots without a name here are read by nothing yet.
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
    // The parts' impact sounds (light up to a normal speed of 8, heavy above) and break sounds, for
    // sound materials 1 and 2; a rolling part's impact list; the sliding loops.
    managed::Ref<ReferenceList> lightImpacts1References;
    managed::Ref<SoundList> lightImpacts1;
    managed::Ref<ReferenceList> heavyImpacts1References;
    managed::Ref<SoundList> heavyImpacts1;
    managed::Ref<FallbackValueSelector> wheelSpinStartReference;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinStart;
    managed::Ref<FallbackValueSelector> wheelSpinLoopReference;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinLoop;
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
    managed::Ref<FallbackValueSelector> hookFireReference;
    managed::Ref<ZelvoEngine::AudioSource> hookFire;
    managed::Ref<FallbackValueSelector> hookReleaseReference;
    managed::Ref<ZelvoEngine::AudioSource> hookRelease;
    managed::Ref<FallbackValueSelector> hookAttachReference;
    managed::Ref<ZelvoEngine::AudioSource> hookAttach;
    managed::Ref<FallbackValueSelector> hookSnapReference;
    managed::Ref<ZelvoEngine::AudioSource> hookSnap;
    managed::Ref<FallbackValueSelector> hookReloadReference;
    managed::Ref<ZelvoEngine::AudioSource> hookReload;
    managed::Ref<FallbackValueSelector> hookReelReference;
    managed::Ref<ZelvoEngine::AudioSource> hookReel;
    // The sling's bands let go.
    managed::Ref<FallbackValueSelector> bandReleaseReference;
    managed::Ref<ZelvoEngine::AudioSource> bandRelease;
    // Level machines: a link chain tearing, a floater popping, the blower fan's start and loop, a
    // pressure switch going down and up, a bonus pickup taken.
    managed::Ref<FallbackValueSelector> chainSnapReference;
    managed::Ref<ZelvoEngine::AudioSource> chainSnap;
    managed::Ref<FallbackValueSelector> floaterPopReference;
    managed::Ref<ZelvoEngine::AudioSource> floaterPop;
    managed::Ref<FallbackValueSelector> fanStartReference;
    managed::Ref<ZelvoEngine::AudioSource> fanStart;
    managed::Ref<FallbackValueSelector> fanLoopReference;
    managed::Ref<ZelvoEngine::AudioSource> fanLoop;
    managed::Ref<FallbackValueSelector> switchPressReference;
    managed::Ref<ZelvoEngine::AudioSource> switchPress;
    managed::Ref<FallbackValueSelector> switchReleaseReference;
    managed::Ref<ZelvoEngine::AudioSource> switchRelease;
    managed::Ref<FallbackValueSelector> pickupTakenReference;
    managed::Ref<ZelvoEngine::AudioSource> pickupTaken;
    // Level boxes collected, creatures waking, launching and knocked out, rewards and their pieces.
    managed::Ref<FallbackValueSelector> partBoxReference;
    managed::Ref<ZelvoEngine::AudioSource> partBox;
    managed::Ref<FallbackValueSelector> announcingBoxReference;
    managed::Ref<ZelvoEngine::AudioSource> announcingBox;
    managed::Ref<FallbackValueSelector> critterWakeReference;
    managed::Ref<ZelvoEngine::AudioSource> critterWake;
    managed::Ref<FallbackValueSelector> critterLaunchReference;
    managed::Ref<ZelvoEngine::AudioSource> critterLaunch;
    managed::Ref<FallbackValueSelector> creatureKnockReference;
    managed::Ref<ZelvoEngine::AudioSource> creatureKnock;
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
    // A tethered lift part popping, a decoupler letting go, a sensor secret box found.
    managed::Ref<FallbackValueSelector> liftPopReference;
    managed::Ref<ZelvoEngine::AudioSource> liftPop;
    managed::Ref<FallbackValueSelector> decoupleReference;
    managed::Ref<ZelvoEngine::AudioSource> decouple;
    managed::Ref<FallbackValueSelector> sensorSecretBoxReference;
    managed::Ref<ZelvoEngine::AudioSource> sensorSecretBox;
    managed::Ref<FallbackValueSelector> slot60Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot60;
    managed::Ref<FallbackValueSelector> slot61Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot61;
    managed::Ref<ReferenceList> collectSoundsReferences;
    managed::Ref<SoundList> collectSounds;
    managed::Ref<FallbackValueSelector> slot63Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot63;
    managed::Ref<FallbackValueSelector> slot64Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot64;
    managed::Ref<FallbackValueSelector> slot65Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot65;
    managed::Ref<FallbackValueSelector> slot66Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot66;
    managed::Ref<FallbackValueSelector> slot67Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot67;
    managed::Ref<FallbackValueSelector> slot68Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot68;
    managed::Ref<FallbackValueSelector> slot69Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot69;
    managed::Ref<FallbackValueSelector> slot70Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot70;
    managed::Ref<ReferenceList> pieceSpawnSoundsReferences;
    managed::Ref<SoundList> pieceSpawnSounds;
    // The pusher's push; the spring pusher's head going out and coming back; the propellers' loops:
    // kind 4, kind 22 and every other kind.
    managed::Ref<FallbackValueSelector> pusherPushReference;
    managed::Ref<ZelvoEngine::AudioSource> pusherPush;
    managed::Ref<FallbackValueSelector> springPusherExtendReference;
    managed::Ref<ZelvoEngine::AudioSource> springPusherExtend;
    managed::Ref<FallbackValueSelector> springPusherRetractReference;
    managed::Ref<ZelvoEngine::AudioSource> springPusherRetract;
    managed::Ref<FallbackValueSelector> propellerLoopAReference;
    managed::Ref<ZelvoEngine::AudioSource> propellerLoopA;
    managed::Ref<FallbackValueSelector> propellerLoopBReference;
    managed::Ref<ZelvoEngine::AudioSource> propellerLoopB;
    managed::Ref<FallbackValueSelector> propellerLoopCReference;
    managed::Ref<ZelvoEngine::AudioSource> propellerLoopC;
    managed::Ref<ReferenceList> pieceArrivalSoundsReferences;
    managed::Ref<SoundList> pieceArrivalSounds;
    managed::Ref<ReferenceList> slots79References;
    managed::Ref<SoundList> slots79;
    managed::Ref<ReferenceList> slots80References;
    managed::Ref<SoundList> slots80;
    // The rolling wheels' loops: kinds 7 and 38, kind 19, kind 27; the pressing motor wheel's motor.
    managed::Ref<FallbackValueSelector> rollingLoopAReference;
    managed::Ref<ZelvoEngine::AudioSource> rollingLoopA;
    managed::Ref<FallbackValueSelector> rollingLoopBReference;
    managed::Ref<ZelvoEngine::AudioSource> rollingLoopB;
    managed::Ref<FallbackValueSelector> rollingLoopCReference;
    managed::Ref<ZelvoEngine::AudioSource> rollingLoopC;
    managed::Ref<FallbackValueSelector> pressingWheelMotorReference;
    managed::Ref<ZelvoEngine::AudioSource> pressingWheelMotor;
    // A single-pulse thruster's stroke and recovery ending.
    managed::Ref<FallbackValueSelector> pulseStrokeEndReference;
    managed::Ref<ZelvoEngine::AudioSource> pulseStrokeEnd;
    managed::Ref<FallbackValueSelector> pulseRecoveryEndReference;
    managed::Ref<ZelvoEngine::AudioSource> pulseRecoveryEnd;
    managed::Ref<FallbackValueSelector> slot87Reference;
    managed::Ref<ZelvoEngine::AudioSource> slot87;
    // The level-complete screen's star sounds (one per reveal that sounds, in order) and its
    // star-count jingles (entry n - 1 for n stars).
    managed::Ref<ReferenceList> starSoundReferences;
    managed::Ref<SoundList> starSounds;
    managed::Ref<ReferenceList> starJingleReferences;
    managed::Ref<SoundList> starJingles;
    // The level-complete screen's unlock pop-ups: a bonus level opened, content opened.
    managed::Ref<FallbackValueSelector> bonusUnlockReference;
    managed::Ref<ZelvoEngine::AudioSource> bonusUnlock;
    managed::Ref<FallbackValueSelector> contentUnlockReference;
    managed::Ref<ZelvoEngine::AudioSource> contentUnlock;
    // The menus: the click of a pressed menu widget and a book's page turn (a story screen's opening
    // sound is the third lazy scene sound). A missing click falls back to the one in the resources.
    managed::Ref<ZelvoEngine::AudioSource> menuClick;
    managed::Ref<ZelvoEngine::AudioSource> pageTurn;

    void Construct();
    // The default music prefabs; null when the reference names nothing loadable.
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack1() { return musicTrack1->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack2() { return musicTrack2->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack3() { return musicTrack3->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack4() { return musicTrack4->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetMusicTrack5() { return musicTrack5->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound1() { return sceneSound1->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound2() { return sceneSound2->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound3() { return sceneSound3->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound4() { return sceneSound4->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound5() { return sceneSound5->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound6() { return sceneSound6->Select<ZelvoEngine::GameObject>(); }
    managed::Ref<ZelvoEngine::GameObject> GetSceneSound7() { return sceneSound7->Select<ZelvoEngine::GameObject>(); }
    // Music entry n (1-based), or none.
    managed::Ref<MusicEntry> GetMusic(int32_t entry);
    // Resolves every sound slot from its reference, then unloads the sound bundle (the one slot 67's
    // reference names) keeping the prefabs taken from it. A slot whose reference names nothing (or
    // whose reference list is missing or empty) keeps the source stored with it.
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
