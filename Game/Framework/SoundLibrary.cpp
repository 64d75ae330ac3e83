/*
 * Registers the game's sound slots and turns their stored asset references into audio sources that
 * can be used directly. Most slots are a pair: a reference, or a list of them, and the source or
 * list resolved from it. Construct creates the reference objects, the stored data fills them, and
 * ResolveAll then walks the pairs and writes the resolved side. A slot whose reference names
 * nothing keeps the source it already has. ResolveAll ends by unloading a sound bundle, so
 * resolving has to come before that step.
 */
#include "Game/Framework/SoundLibrary.h"

#include "Game/Framework/GameScripts.h"

// The element type of the library's music list. It is registered as serializable in its own right
// so that the entries of that list can be stored along with the library.
MANAGED_REGISTER(Game::MusicEntry, Game::kGameImage, "", "MusicEntry")
{
    // Stored in the game data asset, as the library is.
    builder.Serializable().Sealed();
    MANAGED_FIELD(first);
    MANAGED_FIELD(second);
    MANAGED_METHOD(GetPrefab);
}

// A new paired sound touches three places in step: its two fields here, the creation of its
// reference in Construct, and a Resolve line in ResolveAll. Without the last one the slot compiles
// and loads, but its reference is never turned into a source. The resolved fields are not marked
// NotSerialized, because stored data may hold a source directly, without a reference.
MANAGED_REGISTER(Game::SoundLibrary, Game::kGameImage, "", "SoundLibrary")
{
    builder.Serializable().Sealed();
    // The five music tracks and seven scene sounds are selectors with no resolved field beside
    // them. ResolveAll leaves them alone; each has a getter of its own, registered further down.
    MANAGED_FIELD(musicTrack1);
    MANAGED_FIELD(musicTrack2);
    MANAGED_FIELD(musicTrack3);
    MANAGED_FIELD(musicTrack4);
    MANAGED_FIELD(musicTrack5);
    MANAGED_FIELD(sceneSound1);
    MANAGED_FIELD(sceneSound2);
    MANAGED_FIELD(sceneSound3);
    MANAGED_FIELD(sceneSound4);
    MANAGED_FIELD(sceneSound5);
    MANAGED_FIELD(sceneSound6);
    MANAGED_FIELD(sceneSound7);
    // Holds MusicEntry objects rather than selectors, and is read through GetMusic, which counts
    // its entries from 1.
    MANAGED_FIELD(music);
    // The pairs begin here, with the reference registered just before the source it resolves to. A
    // single selector goes with a single AudioSource.
    MANAGED_FIELD(partPlacedReference);
    MANAGED_FIELD(partPlaced);
    MANAGED_FIELD(partRemovedReference);
    MANAGED_FIELD(partRemoved);
    MANAGED_FIELD(dropCancelledReference);
    MANAGED_FIELD(dropCancelled);
    MANAGED_FIELD(levelCompleteAReference);
    MANAGED_FIELD(levelCompleteA);
    MANAGED_FIELD(levelCompleteBReference);
    MANAGED_FIELD(levelCompleteB);
    MANAGED_FIELD(runStartReference);
    MANAGED_FIELD(runStart);
    MANAGED_FIELD(promptOpenReference);
    MANAGED_FIELD(promptOpen);
    MANAGED_FIELD(promptCloseReference);
    MANAGED_FIELD(promptClose);
    MANAGED_FIELD(targetBurstReference);
    MANAGED_FIELD(targetBurst);
    MANAGED_FIELD(explosionReference);
    MANAGED_FIELD(explosion);
    MANAGED_FIELD(overviewOpenReference);
    MANAGED_FIELD(overviewOpen);
    MANAGED_FIELD(overviewCloseReference);
    MANAGED_FIELD(overviewClose);
    MANAGED_FIELD(wheelRollReference);
    MANAGED_FIELD(wheelRoll);
    // A list pair: several references resolve into one list of sources. The two sides need not
    // have the same length, since references that yield no source are left out of the resolved
    // list.
    MANAGED_FIELD(lightImpacts1References);
    MANAGED_FIELD(lightImpacts1);
    MANAGED_FIELD(heavyImpacts1References);
    MANAGED_FIELD(heavyImpacts1);
    MANAGED_FIELD(wheelSpinStartReference);
    MANAGED_FIELD(wheelSpinStart);
    MANAGED_FIELD(wheelSpinLoopReference);
    MANAGED_FIELD(wheelSpinLoop);
    MANAGED_FIELD(engineLoopAReference);
    MANAGED_FIELD(engineLoopA);
    MANAGED_FIELD(engineLoopBReference);
    MANAGED_FIELD(engineLoopB);
    MANAGED_FIELD(engineLoopCReference);
    MANAGED_FIELD(engineLoopC);
    MANAGED_FIELD(switchClickReference);
    MANAGED_FIELD(switchClick);
    MANAGED_FIELD(debrisLaunchReference);
    MANAGED_FIELD(debrisLaunch);
    MANAGED_FIELD(hookFireReference);
    MANAGED_FIELD(hookFire);
    MANAGED_FIELD(hookReleaseReference);
    MANAGED_FIELD(hookRelease);
    MANAGED_FIELD(hookAttachReference);
    MANAGED_FIELD(hookAttach);
    MANAGED_FIELD(hookSnapReference);
    MANAGED_FIELD(hookSnap);
    MANAGED_FIELD(hookReloadReference);
    MANAGED_FIELD(hookReload);
    MANAGED_FIELD(hookReelReference);
    MANAGED_FIELD(hookReel);
    MANAGED_FIELD(bandReleaseReference);
    MANAGED_FIELD(bandRelease);
    MANAGED_FIELD(chainSnapReference);
    MANAGED_FIELD(chainSnap);
    MANAGED_FIELD(floaterPopReference);
    MANAGED_FIELD(floaterPop);
    MANAGED_FIELD(fanStartReference);
    MANAGED_FIELD(fanStart);
    MANAGED_FIELD(fanLoopReference);
    MANAGED_FIELD(fanLoop);
    MANAGED_FIELD(switchPressReference);
    MANAGED_FIELD(switchPress);
    MANAGED_FIELD(switchReleaseReference);
    MANAGED_FIELD(switchRelease);
    MANAGED_FIELD(pickupTakenReference);
    MANAGED_FIELD(pickupTaken);
    MANAGED_FIELD(partBoxReference);
    MANAGED_FIELD(partBox);
    MANAGED_FIELD(announcingBoxReference);
    MANAGED_FIELD(announcingBox);
    MANAGED_FIELD(critterWakeReference);
    MANAGED_FIELD(critterWake);
    MANAGED_FIELD(critterLaunchReference);
    MANAGED_FIELD(critterLaunch);
    MANAGED_FIELD(creatureKnockReference);
    MANAGED_FIELD(creatureKnock);
    MANAGED_FIELD(rollingScrapeReference);
    MANAGED_FIELD(rollingScrape);
    MANAGED_FIELD(magnetOnReference);
    MANAGED_FIELD(magnetOn);
    MANAGED_FIELD(attachmentOnReference);
    MANAGED_FIELD(attachmentOn);
    MANAGED_FIELD(powerBoostReference);
    MANAGED_FIELD(powerBoost);
    MANAGED_FIELD(breaks1References);
    MANAGED_FIELD(breaks1);
    MANAGED_FIELD(lightImpacts2References);
    MANAGED_FIELD(lightImpacts2);
    MANAGED_FIELD(heavyImpacts2References);
    MANAGED_FIELD(heavyImpacts2);
    MANAGED_FIELD(breaks2References);
    MANAGED_FIELD(breaks2);
    MANAGED_FIELD(rollingPartImpactsReferences);
    MANAGED_FIELD(rollingPartImpacts);
    MANAGED_FIELD(slideLoopsReferences);
    MANAGED_FIELD(slideLoops);
    MANAGED_FIELD(edgeDecorationReference);
    MANAGED_FIELD(edgeDecoration);
    MANAGED_FIELD(countingLoopReference);
    MANAGED_FIELD(countingLoop);
    MANAGED_FIELD(partTurnedReference);
    MANAGED_FIELD(partTurned);
    MANAGED_FIELD(partUnlockedReference);
    MANAGED_FIELD(partUnlocked);
    MANAGED_FIELD(partGroupTriggeredReference);
    MANAGED_FIELD(partGroupTriggered);
    MANAGED_FIELD(liftPopReference);
    MANAGED_FIELD(liftPop);
    MANAGED_FIELD(decoupleReference);
    MANAGED_FIELD(decouple);
    MANAGED_FIELD(sensorSecretBoxReference);
    MANAGED_FIELD(sensorSecretBox);
    MANAGED_FIELD(slot60Reference);
    MANAGED_FIELD(slot60);
    MANAGED_FIELD(slot61Reference);
    MANAGED_FIELD(slot61);
    MANAGED_FIELD(collectSoundsReferences);
    MANAGED_FIELD(collectSounds);
    MANAGED_FIELD(slot63Reference);
    MANAGED_FIELD(slot63);
    MANAGED_FIELD(slot64Reference);
    MANAGED_FIELD(slot64);
    MANAGED_FIELD(slot65Reference);
    MANAGED_FIELD(slot65);
    MANAGED_FIELD(slot66Reference);
    MANAGED_FIELD(slot66);
    // This slot has a second role: ResolveAll takes the name of the bundle to unload from
    // slot67Reference. Pointing it at an asset in another bundle also changes which bundle is
    // unloaded.
    MANAGED_FIELD(slot67Reference);
    MANAGED_FIELD(slot67);
    MANAGED_FIELD(slot68Reference);
    MANAGED_FIELD(slot68);
    MANAGED_FIELD(slot69Reference);
    MANAGED_FIELD(slot69);
    MANAGED_FIELD(slot70Reference);
    MANAGED_FIELD(slot70);
    MANAGED_FIELD(pieceSpawnSoundsReferences);
    MANAGED_FIELD(pieceSpawnSounds);
    MANAGED_FIELD(pusherPushReference);
    MANAGED_FIELD(pusherPush);
    MANAGED_FIELD(springPusherExtendReference);
    MANAGED_FIELD(springPusherExtend);
    MANAGED_FIELD(springPusherRetractReference);
    MANAGED_FIELD(springPusherRetract);
    MANAGED_FIELD(propellerLoopAReference);
    MANAGED_FIELD(propellerLoopA);
    MANAGED_FIELD(propellerLoopBReference);
    MANAGED_FIELD(propellerLoopB);
    MANAGED_FIELD(propellerLoopCReference);
    MANAGED_FIELD(propellerLoopC);
    MANAGED_FIELD(pieceArrivalSoundsReferences);
    MANAGED_FIELD(pieceArrivalSounds);
    MANAGED_FIELD(slots79References);
    MANAGED_FIELD(slots79);
    MANAGED_FIELD(slots80References);
    MANAGED_FIELD(slots80);
    MANAGED_FIELD(rollingLoopAReference);
    MANAGED_FIELD(rollingLoopA);
    MANAGED_FIELD(rollingLoopBReference);
    MANAGED_FIELD(rollingLoopB);
    MANAGED_FIELD(rollingLoopCReference);
    MANAGED_FIELD(rollingLoopC);
    MANAGED_FIELD(pressingWheelMotorReference);
    MANAGED_FIELD(pressingWheelMotor);
    MANAGED_FIELD(pulseStrokeEndReference);
    MANAGED_FIELD(pulseStrokeEnd);
    MANAGED_FIELD(pulseRecoveryEndReference);
    MANAGED_FIELD(pulseRecoveryEnd);
    MANAGED_FIELD(slot87Reference);
    MANAGED_FIELD(slot87);
    // The star pairs depart from the usual naming: the reference field is not the source field's
    // name plus a suffix, so a search for starSoundsReferences finds nothing.
    MANAGED_FIELD(starSoundReferences);
    MANAGED_FIELD(starSounds);
    MANAGED_FIELD(starJingleReferences);
    MANAGED_FIELD(starJingles);
    // This reference and contentUnlockReference are not created in Construct, unlike those of the
    // other pairs. Unless stored data supplies them they are null, which Resolve accepts and
    // treats as naming nothing.
    MANAGED_FIELD(bonusUnlockReference);
    MANAGED_FIELD(bonusUnlock);
    MANAGED_FIELD(contentUnlockReference);
    MANAGED_FIELD(contentUnlock);
    // menuClick and pageTurn have no reference beside them, so ResolveAll never writes to them and
    // they keep the values that the stored data gave them.
    MANAGED_FIELD(menuClick);
    MANAGED_FIELD(pageTurn);
    MANAGED_METHOD(GetMusicTrack1);
    MANAGED_METHOD(GetMusicTrack2);
    MANAGED_METHOD(GetMusicTrack3);
    MANAGED_METHOD(GetMusicTrack4);
    MANAGED_METHOD(GetMusicTrack5);
    MANAGED_METHOD(GetSceneSound1);
    MANAGED_METHOD(GetSceneSound2);
    MANAGED_METHOD(GetSceneSound3);
    MANAGED_METHOD(GetSceneSound4);
    MANAGED_METHOD(GetSceneSound5);
    MANAGED_METHOD(GetSceneSound6);
    MANAGED_METHOD(GetSceneSound7);
    MANAGED_METHOD(GetMusic);
    MANAGED_METHOD(ResolveAll);
    MANAGED_METHOD(ResolveSource);
    MANAGED_METHOD(ResolveSources);
    MANAGED_METHOD(Choices);
}

namespace Game
{
// The constructor does no work of its own; the reference objects are made in Construct.
SoundLibrary::SoundLibrary() = default;
SoundLibrary::~SoundLibrary() = default;

namespace
{
// Tells an unused slot from a used one. A missing selector and a selector without an asset name
// count alike, so callers need no null check of their own before asking.
bool NamesNothing(const managed::Ref<FallbackValueSelector>& reference)
{
    return !reference || managed::IsNullOrEmpty(reference->AssetName);
}

// The demo's data stores its sources without references: those are kept.
void Resolve(const managed::Ref<FallbackValueSelector>& reference, managed::Ref<ZelvoEngine::AudioSource>& source)
{
    // Once a reference does name an asset, its result replaces the source even when nothing was
    // found. A slot with a stored source and a name that cannot be resolved therefore ends up
    // null, not with the old source.
    if (!NamesNothing(reference))
        source = SoundLibrary::ResolveSource(reference);
}

// Shared by the list form of Resolve and by ResolveSources. It appends to the given list without
// clearing it and expects the reference list to be non-null; both callers check that first.
void AddResolvedSources(const managed::Ref<SoundLibrary::ReferenceList>& references, SoundLibrary::SoundList& sources)
{
    // References that give no source are dropped, so positions can shift: of three references with
    // the second unresolved, the list gets two sources, and the third reference's source sits at
    // index 1. An index into the references must not be used on the resolved list.
    for (int32_t i = 0; i < references->get_Count(); ++i)
        if (managed::Ref<ZelvoEngine::AudioSource> source = SoundLibrary::ResolveSource(references->get_Item(i)))
            sources.Add(source);
}

// The slot's list is refilled in place: a resolve makes no new lists.
void Resolve(const managed::Ref<SoundLibrary::ReferenceList>& references, managed::Ref<SoundLibrary::SoundList>& sources)
{
    // The list counterpart of the rule for single slots: without references the stored list stays
    // as it is. The test looks only at the number of references, not at whether they name
    // anything, so a list of unnamed selectors still goes on to replace the old contents.
    if (!references || references->get_Count() == 0)
        return;
    // Clearing comes before adding, so a repeated resolve does not pile up duplicates. Code that
    // holds on to the list object sees the new contents, and it is left empty when none of the
    // references resolves.
    if (sources)
        sources->Clear();
    else
        sources = managed::New<SoundLibrary::SoundList>();
    AddResolvedSources(references, *sources);
}
}  // namespace

// Gives the selectors and reference lists an object before stored data or other code reaches them.
// The resolved sources and lists are not made here: they stay null until the stored data or
// ResolveAll sets them, so code that reads a slot earlier has to expect null.
void SoundLibrary::Construct()
{
    musicTrack1 = managed::New<FallbackValueSelector>();
    musicTrack2 = managed::New<FallbackValueSelector>();
    musicTrack3 = managed::New<FallbackValueSelector>();
    musicTrack4 = managed::New<FallbackValueSelector>();
    musicTrack5 = managed::New<FallbackValueSelector>();
    sceneSound1 = managed::New<FallbackValueSelector>();
    sceneSound2 = managed::New<FallbackValueSelector>();
    sceneSound3 = managed::New<FallbackValueSelector>();
    sceneSound4 = managed::New<FallbackValueSelector>();
    sceneSound5 = managed::New<FallbackValueSelector>();
    sceneSound6 = managed::New<FallbackValueSelector>();
    sceneSound7 = managed::New<FallbackValueSelector>();
    // Starts as an empty list, for which GetMusic answers null whatever number it is given.
    music = managed::New<managed::List<managed::Ref<MusicEntry>>>();
    partPlacedReference = managed::New<FallbackValueSelector>();
    partRemovedReference = managed::New<FallbackValueSelector>();
    dropCancelledReference = managed::New<FallbackValueSelector>();
    levelCompleteAReference = managed::New<FallbackValueSelector>();
    levelCompleteBReference = managed::New<FallbackValueSelector>();
    runStartReference = managed::New<FallbackValueSelector>();
    promptOpenReference = managed::New<FallbackValueSelector>();
    promptCloseReference = managed::New<FallbackValueSelector>();
    targetBurstReference = managed::New<FallbackValueSelector>();
    explosionReference = managed::New<FallbackValueSelector>();
    overviewOpenReference = managed::New<FallbackValueSelector>();
    overviewCloseReference = managed::New<FallbackValueSelector>();
    wheelRollReference = managed::New<FallbackValueSelector>();
    // Slots with several sounds get an empty list of references instead of one selector. While
    // that list stays empty, ResolveAll does not touch the slot's sources.
    lightImpacts1References = managed::New<ReferenceList>();
    heavyImpacts1References = managed::New<ReferenceList>();
    wheelSpinStartReference = managed::New<FallbackValueSelector>();
    wheelSpinLoopReference = managed::New<FallbackValueSelector>();
    engineLoopAReference = managed::New<FallbackValueSelector>();
    engineLoopBReference = managed::New<FallbackValueSelector>();
    engineLoopCReference = managed::New<FallbackValueSelector>();
    switchClickReference = managed::New<FallbackValueSelector>();
    debrisLaunchReference = managed::New<FallbackValueSelector>();
    hookFireReference = managed::New<FallbackValueSelector>();
    hookReleaseReference = managed::New<FallbackValueSelector>();
    hookAttachReference = managed::New<FallbackValueSelector>();
    hookSnapReference = managed::New<FallbackValueSelector>();
    hookReloadReference = managed::New<FallbackValueSelector>();
    hookReelReference = managed::New<FallbackValueSelector>();
    bandReleaseReference = managed::New<FallbackValueSelector>();
    chainSnapReference = managed::New<FallbackValueSelector>();
    floaterPopReference = managed::New<FallbackValueSelector>();
    fanStartReference = managed::New<FallbackValueSelector>();
    fanLoopReference = managed::New<FallbackValueSelector>();
    switchPressReference = managed::New<FallbackValueSelector>();
    switchReleaseReference = managed::New<FallbackValueSelector>();
    pickupTakenReference = managed::New<FallbackValueSelector>();
    partBoxReference = managed::New<FallbackValueSelector>();
    announcingBoxReference = managed::New<FallbackValueSelector>();
    critterWakeReference = managed::New<FallbackValueSelector>();
    critterLaunchReference = managed::New<FallbackValueSelector>();
    creatureKnockReference = managed::New<FallbackValueSelector>();
    rollingScrapeReference = managed::New<FallbackValueSelector>();
    magnetOnReference = managed::New<FallbackValueSelector>();
    attachmentOnReference = managed::New<FallbackValueSelector>();
    powerBoostReference = managed::New<FallbackValueSelector>();
    breaks1References = managed::New<ReferenceList>();
    // The statements in this method do not depend on each other, so their order, which differs
    // here from that of the registration, has no effect.
    starSoundReferences = managed::New<ReferenceList>();
    starJingleReferences = managed::New<ReferenceList>();
    lightImpacts2References = managed::New<ReferenceList>();
    heavyImpacts2References = managed::New<ReferenceList>();
    breaks2References = managed::New<ReferenceList>();
    rollingPartImpactsReferences = managed::New<ReferenceList>();
    slideLoopsReferences = managed::New<ReferenceList>();
    edgeDecorationReference = managed::New<FallbackValueSelector>();
    countingLoopReference = managed::New<FallbackValueSelector>();
    partTurnedReference = managed::New<FallbackValueSelector>();
    partUnlockedReference = managed::New<FallbackValueSelector>();
    partGroupTriggeredReference = managed::New<FallbackValueSelector>();
    liftPopReference = managed::New<FallbackValueSelector>();
    decoupleReference = managed::New<FallbackValueSelector>();
    sensorSecretBoxReference = managed::New<FallbackValueSelector>();
    slot60Reference = managed::New<FallbackValueSelector>();
    slot61Reference = managed::New<FallbackValueSelector>();
    collectSoundsReferences = managed::New<ReferenceList>();
    slot63Reference = managed::New<FallbackValueSelector>();
    slot64Reference = managed::New<FallbackValueSelector>();
    slot65Reference = managed::New<FallbackValueSelector>();
    slot66Reference = managed::New<FallbackValueSelector>();
    slot67Reference = managed::New<FallbackValueSelector>();
    slot68Reference = managed::New<FallbackValueSelector>();
    slot69Reference = managed::New<FallbackValueSelector>();
    slot70Reference = managed::New<FallbackValueSelector>();
    pieceSpawnSoundsReferences = managed::New<ReferenceList>();
    pusherPushReference = managed::New<FallbackValueSelector>();
    springPusherExtendReference = managed::New<FallbackValueSelector>();
    springPusherRetractReference = managed::New<FallbackValueSelector>();
    propellerLoopAReference = managed::New<FallbackValueSelector>();
    propellerLoopBReference = managed::New<FallbackValueSelector>();
    propellerLoopCReference = managed::New<FallbackValueSelector>();
    pieceArrivalSoundsReferences = managed::New<ReferenceList>();
    slots79References = managed::New<ReferenceList>();
    slots80References = managed::New<ReferenceList>();
    rollingLoopAReference = managed::New<FallbackValueSelector>();
    rollingLoopBReference = managed::New<FallbackValueSelector>();
    rollingLoopCReference = managed::New<FallbackValueSelector>();
    pressingWheelMotorReference = managed::New<FallbackValueSelector>();
    pulseStrokeEndReference = managed::New<FallbackValueSelector>();
    pulseRecoveryEndReference = managed::New<FallbackValueSelector>();
    slot87Reference = managed::New<FallbackValueSelector>();
}

managed::Ref<MusicEntry> SoundLibrary::GetMusic(int32_t entry)
{
    // Entries are numbered from 1. With five entries, 1 gives index 0 and 5 gives index 4, while
    // 0, negative numbers and 6 give null instead of reaching past the list.
    if (!music || entry < 1 || entry > music->get_Count())
        return nullptr;
    return music->get_Item(entry - 1);
}

managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> SoundLibrary::Choices(const managed::Ref<SoundList>& list)
{
    // Null stands for "nothing to choose from", so a caller has one test to make and never
    // receives an array of length zero. This also covers a slot whose references all failed to
    // resolve, as its list exists but is empty.
    if (!list || list->get_Count() == 0)
        return nullptr;
    // The array is a copy of the list's entries. A later ResolveAll refills the list in place but
    // does not change arrays handed out before.
    return list->ToArray();
}
void SoundLibrary::ResolveAll()
{
    // The two forms of Resolve are told apart by their argument types: a selector with an
    // AudioSource sets one source, a reference list with a sound list refills a list. A pair whose
    // two sides do not match in kind does not compile. The slots are independent of each other, so
    // one that fails does not stop the next.
    Resolve(partPlacedReference, partPlaced);
    Resolve(partRemovedReference, partRemoved);
    Resolve(dropCancelledReference, dropCancelled);
    Resolve(levelCompleteAReference, levelCompleteA);
    Resolve(levelCompleteBReference, levelCompleteB);
    Resolve(runStartReference, runStart);
    Resolve(promptOpenReference, promptOpen);
    Resolve(promptCloseReference, promptClose);
    Resolve(targetBurstReference, targetBurst);
    Resolve(explosionReference, explosion);
    Resolve(overviewOpenReference, overviewOpen);
    Resolve(overviewCloseReference, overviewClose);
    Resolve(wheelRollReference, wheelRoll);
    Resolve(lightImpacts1References, lightImpacts1);
    Resolve(heavyImpacts1References, heavyImpacts1);
    Resolve(wheelSpinStartReference, wheelSpinStart);
    Resolve(wheelSpinLoopReference, wheelSpinLoop);
    Resolve(engineLoopAReference, engineLoopA);
    Resolve(engineLoopBReference, engineLoopB);
    Resolve(engineLoopCReference, engineLoopC);
    Resolve(switchClickReference, switchClick);
    Resolve(debrisLaunchReference, debrisLaunch);
    Resolve(hookFireReference, hookFire);
    Resolve(hookReleaseReference, hookRelease);
    Resolve(hookAttachReference, hookAttach);
    Resolve(hookSnapReference, hookSnap);
    Resolve(hookReloadReference, hookReload);
    Resolve(hookReelReference, hookReel);
    Resolve(bandReleaseReference, bandRelease);
    Resolve(chainSnapReference, chainSnap);
    Resolve(floaterPopReference, floaterPop);
    Resolve(fanStartReference, fanStart);
    Resolve(fanLoopReference, fanLoop);
    Resolve(switchPressReference, switchPress);
    Resolve(switchReleaseReference, switchRelease);
    Resolve(pickupTakenReference, pickupTaken);
    Resolve(partBoxReference, partBox);
    Resolve(announcingBoxReference, announcingBox);
    Resolve(critterWakeReference, critterWake);
    Resolve(critterLaunchReference, critterLaunch);
    Resolve(creatureKnockReference, creatureKnock);
    Resolve(rollingScrapeReference, rollingScrape);
    Resolve(magnetOnReference, magnetOn);
    Resolve(attachmentOnReference, attachmentOn);
    Resolve(powerBoostReference, powerBoost);
    // This reference and the next may still be null here, since Construct does not make them; the
    // source beside each is then kept.
    Resolve(bonusUnlockReference, bonusUnlock);
    Resolve(contentUnlockReference, contentUnlock);
    Resolve(breaks1References, breaks1);
    Resolve(starSoundReferences, starSounds);
    Resolve(starJingleReferences, starJingles);
    Resolve(lightImpacts2References, lightImpacts2);
    Resolve(heavyImpacts2References, heavyImpacts2);
    Resolve(breaks2References, breaks2);
    Resolve(rollingPartImpactsReferences, rollingPartImpacts);
    Resolve(slideLoopsReferences, slideLoops);
    Resolve(edgeDecorationReference, edgeDecoration);
    Resolve(countingLoopReference, countingLoop);
    Resolve(partTurnedReference, partTurned);
    Resolve(partUnlockedReference, partUnlocked);
    Resolve(partGroupTriggeredReference, partGroupTriggered);
    Resolve(liftPopReference, liftPop);
    Resolve(decoupleReference, decouple);
    Resolve(sensorSecretBoxReference, sensorSecretBox);
    Resolve(slot60Reference, slot60);
    Resolve(slot61Reference, slot61);
    Resolve(collectSoundsReferences, collectSounds);
    Resolve(slot63Reference, slot63);
    Resolve(slot64Reference, slot64);
    Resolve(slot65Reference, slot65);
    Resolve(slot66Reference, slot66);
    Resolve(slot67Reference, slot67);
    Resolve(slot68Reference, slot68);
    Resolve(slot69Reference, slot69);
    Resolve(slot70Reference, slot70);
    Resolve(pieceSpawnSoundsReferences, pieceSpawnSounds);
    Resolve(pusherPushReference, pusherPush);
    Resolve(springPusherExtendReference, springPusherExtend);
    Resolve(springPusherRetractReference, springPusherRetract);
    Resolve(propellerLoopAReference, propellerLoopA);
    Resolve(propellerLoopBReference, propellerLoopB);
    Resolve(propellerLoopCReference, propellerLoopC);
    Resolve(pieceArrivalSoundsReferences, pieceArrivalSounds);
    Resolve(slots79References, slots79);
    Resolve(slots80References, slots80);
    Resolve(rollingLoopAReference, rollingLoopA);
    Resolve(rollingLoopBReference, rollingLoopB);
    Resolve(rollingLoopCReference, rollingLoopC);
    Resolve(pressingWheelMotorReference, pressingWheelMotor);
    Resolve(pulseStrokeEndReference, pulseStrokeEnd);
    Resolve(pulseRecoveryEndReference, pulseRecoveryEnd);
    // The last slot to be resolved. Lines for new slots belong above the unload that follows, so
    // that their prefabs are taken while the bundle's file data is still loaded.
    Resolve(slot87Reference, slot87);
    // The prefabs taken from the sound bundle stay; its file data goes.
    if (slot67Reference)
        BundleStore::Unload(slot67Reference->BundleName, false);
}

// Goes from reference to prefab to component: the selector picks a GameObject, and the AudioSource
// is looked up on it. The result is null when there is no reference or no prefab. It belongs to
// the prefab itself, as no copy is instantiated here, so changing its settings changes them for
// every user of that prefab.
managed::Ref<ZelvoEngine::AudioSource> SoundLibrary::ResolveSource(const managed::Ref<FallbackValueSelector>& reference)
{
    if (!reference)
        return nullptr;
    managed::Ref<ZelvoEngine::GameObject> prefab = reference->Select<ZelvoEngine::GameObject>();
    return prefab ? prefab->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
}

// Resolves a list of references without touching any slot, into a list made for this call. Unlike
// Choices, it does not return null: missing references, or references that yield nothing, give an
// empty list. Each call resolves all the references again, so a caller that needs the result
// repeatedly should keep it.
managed::Ref<SoundLibrary::SoundList> SoundLibrary::ResolveSources(const managed::Ref<ReferenceList>& references)
{
    managed::Ref<SoundList> sources = managed::New<SoundList>();
    if (references)
        AddResolvedSources(references, *sources);
    return sources;
}
}  // namespace Game
