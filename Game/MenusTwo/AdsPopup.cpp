/*
 * Show and Close bracket one showing: Show fills the fields before the object turns active and
 * notes whether the overlay was up, and Close puts that state back.
 */
#include "Game/MenusTwo/AdsPopup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/OverlayPanel.h"

MANAGED_REGISTER(Game::AdsPopup, Game::kGameImage, "", "AdsPopup")
{
    MANAGED_FIELD(flag);
    MANAGED_FIELD(text);
    MANAGED_FIELD(overlayWasShown).Private();
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Close);
}

namespace Game
{
void AdsPopup::Show(bool showFlag, managed::Ref<managed::String> shownText)
{
    flag = showFlag;
    text = std::move(shownText);
    get_gameObject()->SetActive(true);
    if (managed::Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
    {
        // Read before the overlay is hidden, or Close would restore it as hidden.
        overlayWasShown = overlay->IsShown();
        overlay->SetShown(false);
    }
}

void AdsPopup::Close()
{
    get_gameObject()->SetActive(false);
    if (managed::Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(overlayWasShown);
}
}  // namespace Game
