/*
 * Registers the button callbacks by name; PushButton's header completes the type the interface
 * only forward-declares.
 */
#include "Game/Utility/IButtonListener.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/PushButton.h"

MANAGED_REGISTER(Game::IButtonListener, Game::kGameImage, "", "IButtonListener")
{
    MANAGED_METHOD(OnButtonSelected);
    MANAGED_METHOD(OnButtonPressed);
    MANAGED_METHOD(OnButtonClicked);
    MANAGED_METHOD(OnButtonDropped);
}
