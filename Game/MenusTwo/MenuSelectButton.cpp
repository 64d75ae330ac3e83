/*
 * Turns a click into a selection on the target camera. OnInputEvent gives each event to the base
 * class first, and a click then goes on to OnClick, which does nothing without a target.
 */
#include "Game/MenusTwo/MenuSelectButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/MenuCamera.h"
#include "Game/Utility/SaveFileStoreHost.h"

MANAGED_REGISTER(Game::MenuSelectButton, Game::kGameImage, "", "MenuSelectButton")
{
    MANAGED_FIELD(Index);
    MANAGED_FIELD(UseSecondList);
    MANAGED_FIELD(Target);
    MANAGED_METHOD(OnClick);
    MANAGED_METHOD(StoreIndex);
}

namespace Game
{
void MenuSelectButton::OnInputEvent(InputEvent event)
{
    InputReceiver::OnInputEvent(event);
    if (event.type == InputEvent::kClick)
        OnClick();
}

void MenuSelectButton::OnClick()
{
    if (Target)
        MenuCamera::SelectItem(Target, Index, UseSecondList);
}

// Keeps the index under the key SelectItem uses, but leaves the camera where it is.
void MenuSelectButton::StoreIndex() { SaveFileStoreHost::SetInt(managed::String::FromUtf8(MenuCamera::kSelectionKey), Index); }
}  // namespace Game
