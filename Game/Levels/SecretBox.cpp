#include "Game/Levels/SecretBox.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SecretBox, Game::kGameImage, "", "SecretBox") {}
