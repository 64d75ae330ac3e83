#pragma once
// GameCameraController: the in-game camera controller: it frames the build and goal views and follows the contraption.
// Declared here so that the scene references can find it; its members come with its own work.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class GameCameraController : public BaseBehaviour
{
    MANAGED_CLASS(GameCameraController, BaseBehaviour)
};
}  // namespace Game
