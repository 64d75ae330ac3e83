#include "Game/Utility/IButtonListener.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IButtonListener, Game::kGameImage, "", "IButtonListener") {}
