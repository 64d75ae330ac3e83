#pragma once
// FrameRateDisplay: the frames per second in the lower left corner of the screen, through the GUI
// text on its object, measured over half a second of wall-clock time. Shown in debug builds, and in
// release builds only with showInRelease.
#include "Platform/Managed/Time/Stopwatch.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class FrameRateDisplay : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FrameRateDisplay, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kInitialText = "FPS";

    void Construct();
    void Start();
    void Update();

    bool showInRelease = false;
    float updateInterval = 0.5f;
    managed::Ref<managed::Stopwatch> stopwatch;
    float remaining = 0;
    int32_t frames = 0;

private:
    void PlaceInCorner();
};
}  // namespace Game
