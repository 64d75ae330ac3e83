#pragma once
// TimedRenderer: shows its object's renderer for a while. Its start and each Show begin a routine
// that disables the renderer after `duration` seconds of game time (Show enables it first); a second
// Show starts a second routine, so the renderer goes off when the first one ends.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TimedRenderer : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TimedRenderer, ZelvoEngine::MonoBehaviour)
public:
    float duration = 1.0f;

    void Start();
    void Show();

private:
    managed::IEnumerator HideAfterDuration();
};
}  // namespace Game
