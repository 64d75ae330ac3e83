/*
 * Passes hide and show requests to the menus' overlay panel, doing nothing when there is none, and
 * plays the prompt sound from a coroutine.
 */
#include "Game/Levels/OverlayToggles.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Utility/SoundPlayer.h"

MANAGED_REGISTER(Game::OverlayToggles, Game::kGameImage, "", "OverlayToggles")
{
    MANAGED_METHOD(HideOverlay);
    MANAGED_METHOD(ShowOverlay);
    MANAGED_METHOD(PlaySoundAfterDelay);
}

namespace Game
{
void OverlayToggles::HideOverlay()
{
    if (managed::Ref<OverlayPanel> panel = OverlayPanel::GetInstance())
        panel->SetShown(false);
}

void OverlayToggles::ShowOverlay()
{
    if (managed::Ref<OverlayPanel> panel = OverlayPanel::GetInstance())
        panel->SetShown(true);
}

managed::IEnumerator OverlayToggles::PlaySoundAfterDelay()
{
    // The player and the sound library are looked up only after this wait, so both must exist a
    // second after the call, not at it.
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(1.0f);
    SoundPlayer::get_Instance()->PlayOneShot(SceneRefs::GetGameData()->soundLibrary->promptOpen);
}
}  // namespace Game
