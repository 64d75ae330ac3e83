#pragma once
// OverlayToggles: the menus' overlay panel hidden or shown, and a sound of the game's sound library
// played a second after it is asked for.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class OverlayToggles : public BaseBehaviour
{
    MANAGED_CLASS(OverlayToggles, BaseBehaviour)
public:
    void HideOverlay();
    void ShowOverlay();
    managed::IEnumerator PlaySoundAfterDelay();
};
}  // namespace Game
