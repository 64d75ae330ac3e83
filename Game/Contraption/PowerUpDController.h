#pragma once
// PowerUpDController: the level's controller of power-up D. At a run start with the power-up on it
// toggles its effect object.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class GameplayDirector;

class PowerUpDController : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PowerUpDController, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<GameplayDirector> director;
    managed::Ref<ZelvoEngine::GameObject> effectObject;
    int32_t runStarts = 0;

    void Init(managed::Ref<GameplayDirector> owner) { director = std::move(owner); }
    // A run started with power-up D on.
    void OnRunStarted();
};
}  // namespace Game
