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
    MANAGED_FIELD(partPlaced);
    MANAGED_FIELD(partRemoved);
    MANAGED_FIELD(dropCancelled);
    MANAGED_FIELD(levelCompleteA);
    MANAGED_FIELD(levelCompleteB);
    MANAGED_FIELD(runStart);
    MANAGED_FIELD(promptOpen);
    MANAGED_FIELD(promptClose);
    MANAGED_FIELD(targetBurst);
    MANAGED_FIELD(overviewOpen);
    MANAGED_FIELD(overviewClose);
    MANAGED_FIELD(wheelRoll);
    MANAGED_FIELD(wheelSpinStart);
    MANAGED_FIELD(wheelSpinLoop);
    MANAGED_FIELD(lightImpacts1);
    MANAGED_FIELD(heavyImpacts1);
    MANAGED_FIELD(breaks1);
    MANAGED_FIELD(lightImpacts2);
    MANAGED_FIELD(heavyImpacts2);
    MANAGED_FIELD(breaks2);
    MANAGED_FIELD(rollingPartImpacts);
    MANAGED_FIELD(slideLoops);
    MANAGED_FIELD(engineLoopA);
    MANAGED_FIELD(engineLoopB);
    MANAGED_FIELD(engineLoopC);
    MANAGED_FIELD(switchClick);
    MANAGED_FIELD(debrisLaunch);
    MANAGED_FIELD(rollingScrape);
    MANAGED_FIELD(magnetOn);
    MANAGED_FIELD(attachmentOn);
    MANAGED_FIELD(powerBoost);
    MANAGED_FIELD(edgeDecoration);
    MANAGED_METHOD(GetMusicTrack1);
    MANAGED_METHOD(GetMusicTrack2);
    MANAGED_METHOD(GetMusic);
    MANAGED_METHOD(Choices);
}

namespace Game
{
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
}  // namespace Game
