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
    MANAGED_METHOD(GetMusic);
}

namespace Game
{
void SoundLibrary::Construct() { music = managed::New<managed::List<managed::Ref<MusicEntry>>>(); }

managed::Ref<MusicEntry> SoundLibrary::GetMusic(int32_t entry)
{
    if (!music || entry < 1 || entry > music->get_Count())
        return nullptr;
    return music->get_Item(entry - 1);
}
}  // namespace Game
