/*
 * Registers the overlay panel and turns a show request into a state change that listeners hear
 * about. Showing goes through EnterState, while hiding only clears the flag and raises no event.
 */
#include "Game/Utility/PromoOverlayView.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PromoOverlayView, Game::kGameImage, "", "PromoOverlayView")
{
    MANAGED_FIELD(adsService);
    MANAGED_FIELD(mode);
    MANAGED_FIELD(showRequested);
    MANAGED_FIELD(shown);
    MANAGED_FIELD(ready);
    MANAGED_FIELD(held);
    MANAGED_FIELD(contentObject);
    MANAGED_FIELD(contentPending);
    MANAGED_FIELD(contentReadyA);
    MANAGED_FIELD(contentReadyB);
    MANAGED_FIELD(stateChanged);
    MANAGED_METHOD(set_AdsService);
    MANAGED_METHOD(set_Mode);
    MANAGED_METHOD(SetShown);
    MANAGED_METHOD(get_Shown);
    MANAGED_METHOD(HasContent);
    MANAGED_METHOD(HasContentSource);
    MANAGED_METHOD(EnterState);
}

namespace Game
{
void PromoOverlayView::SetShown(bool value)
{
    showRequested = value;
    if (!value)
        shown = false;
    else if (ready && !held)
        EnterState(kShowState);
}

void PromoOverlayView::EnterState(int32_t state)
{
    // Set before the listeners run, so one that asks get_Shown already sees true.
    if (state == kShowState)
        shown = true;
    if (stateChanged)
        stateChanged->Invoke(state);
}
}  // namespace Game
