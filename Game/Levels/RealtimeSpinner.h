#pragma once
// RealtimeSpinner: turns its object clockwise (as the view sees it) by real time, so it keeps
// turning while the game is paused.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RealtimeSpinner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RealtimeSpinner, ZelvoEngine::MonoBehaviour)
public:
    float degreesPerSecond = 90.0f;
    float lastTime = 0;

    void Update();
};
}  // namespace Game
