#include "Game/Framework/GameCameraController.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::GameCameraController, Game::kGameImage, "", "GameCameraController") {}
