#include "Game/Framework/SoundLibrary.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MusicEntry, Game::kGameImage, "", "MusicEntry")
{
    // Stored in the game data asset, as the library is.
    builder.Serializable().Sealed();
    MANAGED_FIELD(first);
    MANAGED_FIELD(second);
    MANAGED_METHOD(GetPrefab);
}

MANAGED_REGISTER(Game::SoundLibrary, Game::kGameImage, "", "SoundLibrary")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(musicTrack1);
    MANAGED_FIELD(musicTrack2);
    MANAGED_FIELD(music);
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
    MANAGED_FIELD(wheelSpinStartReference);
    MANAGED_FIELD(wheelSpinStart);
    MANAGED_FIELD(wheelSpinLoopReference);
    MANAGED_FIELD(wheelSpinLoop);
    MANAGED_FIELD(lightImpacts1References);
    MANAGED_FIELD(lightImpacts1);
    MANAGED_FIELD(heavyImpacts1References);
    MANAGED_FIELD(heavyImpacts1);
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
    MANAGED_FIELD(hookFire);
    MANAGED_FIELD(hookRelease);
    MANAGED_FIELD(hookAttach);
    MANAGED_FIELD(hookSnap);
    MANAGED_FIELD(hookReload);
    MANAGED_FIELD(hookReel);
    MANAGED_FIELD(bandRelease);
    MANAGED_FIELD(chainSnap);
    MANAGED_FIELD(floaterPop);
    MANAGED_FIELD(fanStart);
    MANAGED_FIELD(fanLoop);
    MANAGED_FIELD(switchPress);
    MANAGED_FIELD(switchRelease);
    MANAGED_FIELD(pickupTaken);
    MANAGED_FIELD(partBox);
    MANAGED_FIELD(announcingBox);
    MANAGED_FIELD(critterWake);
    MANAGED_FIELD(critterLaunch);
    MANAGED_FIELD(creatureKnock);
    MANAGED_FIELD(collectSounds);
    MANAGED_FIELD(pieceSpawnSounds);
    MANAGED_FIELD(pieceArrivalSounds);
    MANAGED_FIELD(rollingScrapeReference);
    MANAGED_FIELD(rollingScrape);
    MANAGED_FIELD(magnetOnReference);
    MANAGED_FIELD(magnetOn);
    MANAGED_FIELD(attachmentOnReference);
    MANAGED_FIELD(attachmentOn);
    MANAGED_FIELD(powerBoostReference);
    MANAGED_FIELD(powerBoost);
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
    MANAGED_FIELD(sceneSound3);
    MANAGED_FIELD(menuClick);
    MANAGED_FIELD(pageTurn);
    MANAGED_METHOD(GetMusicTrack1);
    MANAGED_METHOD(GetMusicTrack2);
    MANAGED_METHOD(GetMusic);
    MANAGED_METHOD(ResolveAll);
    MANAGED_METHOD(ResolveSource);
    MANAGED_METHOD(ResolveSources);
    MANAGED_METHOD(Choices);
}

namespace Game
{
namespace
{
bool NamesNothing(const managed::Ref<FallbackValueSelector>& reference)
{
    return !reference || managed::IsNullOrEmpty(reference->AssetName);
}

// The demo's data stores its sources without references: those are kept.
void Resolve(const managed::Ref<FallbackValueSelector>& reference, managed::Ref<ZelvoEngine::AudioSource>& source)
{
    if (!NamesNothing(reference))
        source = SoundLibrary::ResolveSource(reference);
}

void Resolve(const managed::Ref<SoundLibrary::ReferenceList>& references, managed::Ref<SoundLibrary::SoundList>& sources)
{
    if (references && references->get_Count() > 0)
        sources = SoundLibrary::ResolveSources(references);
}
}  // namespace

void SoundLibrary::Construct()
{
    musicTrack1 = managed::New<FallbackValueSelector>();
    musicTrack2 = managed::New<FallbackValueSelector>();
    music = managed::New<managed::List<managed::Ref<MusicEntry>>>();
}

managed::Ref<MusicEntry> SoundLibrary::GetMusic(int32_t entry)
{
    if (!music || entry < 1 || entry > music->get_Count())
        return nullptr;
    return music->get_Item(entry - 1);
}

managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> SoundLibrary::Choices(const managed::Ref<SoundList>& list)
{
    if (!list || list->get_Count() == 0)
        return nullptr;
    return list->ToArray();
}
void SoundLibrary::ResolveAll()
{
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
    Resolve(wheelSpinStartReference, wheelSpinStart);
    Resolve(wheelSpinLoopReference, wheelSpinLoop);
    Resolve(engineLoopAReference, engineLoopA);
    Resolve(engineLoopBReference, engineLoopB);
    Resolve(engineLoopCReference, engineLoopC);
    Resolve(switchClickReference, switchClick);
    Resolve(debrisLaunchReference, debrisLaunch);
    Resolve(rollingScrapeReference, rollingScrape);
    Resolve(magnetOnReference, magnetOn);
    Resolve(attachmentOnReference, attachmentOn);
    Resolve(powerBoostReference, powerBoost);
    Resolve(edgeDecorationReference, edgeDecoration);
    Resolve(countingLoopReference, countingLoop);
    Resolve(partTurnedReference, partTurned);
    Resolve(partUnlockedReference, partUnlocked);
    Resolve(partGroupTriggeredReference, partGroupTriggered);
    Resolve(lightImpacts1References, lightImpacts1);
    Resolve(heavyImpacts1References, heavyImpacts1);
    Resolve(breaks1References, breaks1);
    Resolve(lightImpacts2References, lightImpacts2);
    Resolve(heavyImpacts2References, heavyImpacts2);
    Resolve(breaks2References, breaks2);
    Resolve(rollingPartImpactsReferences, rollingPartImpacts);
    Resolve(slideLoopsReferences, slideLoops);
}

managed::Ref<ZelvoEngine::AudioSource> SoundLibrary::ResolveSource(const managed::Ref<FallbackValueSelector>& reference)
{
    if (!reference)
        return nullptr;
    managed::Ref<ZelvoEngine::GameObject> prefab = reference->Select<ZelvoEngine::GameObject>();
    return prefab ? prefab->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
}

managed::Ref<SoundLibrary::SoundList> SoundLibrary::ResolveSources(const managed::Ref<ReferenceList>& references)
{
    managed::Ref<SoundList> sources = managed::New<SoundList>();
    if (!references)
        return sources;
    for (int32_t i = 0; i < references->get_Count(); ++i)
        if (managed::Ref<ZelvoEngine::AudioSource> source = ResolveSource(references->get_Item(i)))
            sources->Add(source);
    return sources;
}
}  // namespace Game
