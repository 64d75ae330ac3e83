/*
 * Registers the panel and passes its sound toggle to the shared SoundPlayer, doing nothing when
 * there is no player.
 */
#include "Game/Menus/HudPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"

MANAGED_REGISTER(Game::HudPanel, Game::kGameImage, "", "HudPanel")
{
    MANAGED_FIELD(panel);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(ToggleSound);
}

namespace Game
{
void HudPanel::ToggleSound()
{
    if (managed::Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        player->ToggleMute();
}
}  // namespace Game
