#include "Game/Levels/SensorSecretBox.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::SensorSecretBox, Game::kGameImage, "", "SensorSecretBox") {}
