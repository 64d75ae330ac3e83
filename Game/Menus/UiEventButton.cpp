/*
 * Turns a click on the button into a UiEvent with the button's code and sends it through the typed
 * hub; other input types are ignored.
 */
#include "Game/Menus/UiEventButton.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"

MANAGED_REGISTER(Game::UiEventButton, Game::kGameImage, "", "UiEventButton")
{
    MANAGED_FIELD(code);
    MANAGED_METHOD(OnInputEvent).Virtual();
}

namespace Game
{
void UiEventButton::OnInputEvent(InputEvent event)
{
    if (event.type == InputEvent::kClick)
        TypedEventHub<UiEvent>::Send(UiEvent(code));
}
}  // namespace Game
