#pragma once
// FlyingDebris: a short-lived piece thrown off a part: it falls under gravity, spins about the view
// axis and goes away when its lifetime runs out. Launching it plays the library's launch sound.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class FlyingDebris : public BaseBehaviour
{
    MANAGED_CLASS(FlyingDebris, BaseBehaviour)
public:
    ZelvoEngine::Vector3 velocity;
    float lifetime = 0;
    // Degrees per second.
    float spinRate = 0;
    bool isLaunched = false;

    void Launch(float vx, float vy, float vz, float spin, float seconds);
    void Update();
};
}  // namespace Game
