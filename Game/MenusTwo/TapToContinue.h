#pragma once
// TapToContinue: a story or splash screen that, after one second, goes on to the level scene with
// the first release of a touch (once only). It plays the library's story sound when it starts.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TapToContinue : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TapToContinue, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kWaitSeconds = 1.0f;

    bool Tapped = false;
    bool Continued = false;
    float Elapsed = 0;

    void Start();
    void Update();
    void Continue();
};
}  // namespace Game
