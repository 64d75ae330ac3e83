/*
 * Each Update turns the object by the real time since the previous one, remembered in lastTime, so
 * speed is independent of frame rate.
 */
#include "Game/Levels/RealtimeSpinner.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::RealtimeSpinner, Game::kGameImage, "", "RealtimeSpinner")
{
    MANAGED_FIELD(degreesPerSecond);
    MANAGED_FIELD(lastTime).Private();
    MANAGED_METHOD(Update);
}

namespace Game
{
void RealtimeSpinner::Update()
{
    const float now = ZelvoEngine::Time::get_realtimeSinceStartup();
    // Half a second at 90 degrees per second turns 45 degrees.
    get_transform()->Rotate(ZelvoEngine::Vector3(0, 0, -1), (now - lastTime) * degreesPerSecond, ZelvoEngine::Space::Self);
    lastTime = now;
}
}  // namespace Game
