#pragma once
// ZoneRunSwitch: the demo level's glue that switches its object's zone off when a run starts and
// on again when the game returns to building.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ZoneRunSwitch : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ZoneRunSwitch, ZelvoEngine::MonoBehaviour)
public:
    void OnEnable();
    void OnDisable();
    void OnGameStateChange(GameStateChange change);
};
}  // namespace Game
