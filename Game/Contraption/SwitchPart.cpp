/*
 * State changes go through SetOn, which stores the flag and has ShowState apply it to the visuals;
 * Toggle wraps the click and the achievement around that. Awake shows the initial state and reads
 * whether the achievement is already completed, so it has to run before the first Toggle.
 */
#include "Game/Contraption/SwitchPart.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/SoundPlayer.h"

MANAGED_REGISTER(Game::SwitchPart, Game::kGameImage, "", "SwitchPart")
{
    MANAGED_FIELD(onVisual);
    MANAGED_FIELD(offVisual);
    MANAGED_FIELD(isSwitchedOn);
    MANAGED_FIELD(achievementDone).Private();
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;

void SwitchPart::Awake()
{
    Initialize();
    ShowState();
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    achievementDone = store && store->DictionaryLookupOrDefault(managed::String::FromUtf8(kSwitchAchievement)).Completed;
}

void SwitchPart::SetOn(bool value)
{
    isSwitchedOn = value;
    ShowState();
}

void SwitchPart::Toggle()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    // A missing library, clip or player only drops the click; the switch still flips.
    Ref<SoundPlayer> player = sounds && sounds->switchClick ? SoundPlayer::get_Instance() : nullptr;
    if (player)
    {
        const ZelvoEngine::Vector3 at = get_transform()->get_position();
        player->PlayAtPosition(sounds->switchClick, at.x, at.y, at.z);
    }
    SetOn(!isSwitchedOn);
    if (achievementDone)
        return;
    if (Ref<AchievementReporter> reporter = AchievementReporter::get_Instance())
        reporter->ReportProgress(managed::String::FromUtf8(kSwitchAchievement), 100);
    // The flag belongs to this part alone, so another switch that awoke before the achievement was
    // completed still reports on its own first flip.
    achievementDone = true;
}

void SwitchPart::ShowState()
{
    if (onVisual)
        onVisual->SetActive(isSwitchedOn);
    if (offVisual)
        offVisual->SetActive(!isSwitchedOn);
}
}  // namespace Game
