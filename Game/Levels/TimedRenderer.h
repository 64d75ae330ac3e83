#pragma once
// TimedRenderer: shows its object's renderer for a while. Each Show enables the renderer and starts
// a routine that disables it again after `duration` seconds of game time; a second Show starts a
// second routine, so the renderer goes off when the first one ends.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TimedRenderer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TimedRenderer, ZelvoEngine::MonoBehaviour)
public:
    float duration = 1.0f;

    void Show();

private:
    managed::IEnumerator HideAfterDuration();
};
}  // namespace Game
