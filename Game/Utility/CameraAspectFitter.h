#pragma once
// CameraAspectFitter: letterboxes its camera on screens narrower than 4:3 so that the 4:3 layout
// fits (equal bars above and below), and gives it the full screen otherwise.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CameraAspectFitter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CameraAspectFitter, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kLayoutAspect = 1.3333334f;

    void Update();

    float lastAspect = 0;
};
}  // namespace Game
