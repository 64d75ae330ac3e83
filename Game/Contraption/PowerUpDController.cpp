#include "Game/Contraption/PowerUpDController.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"

MANAGED_REGISTER(Game::PowerUpDController, Game::kGameImage, "", "PowerUpDController")
{
    MANAGED_FIELD(director);
    MANAGED_FIELD(effectObject);
    MANAGED_FIELD(runStarts).Private();
    MANAGED_METHOD(Init);
    MANAGED_METHOD(OnRunStarted);
}

namespace Game
{
void PowerUpDController::OnRunStarted()
{
    ++runStarts;
    if (effectObject)
        effectObject->SetActive(!effectObject->get_activeSelf());
}
}  // namespace Game
