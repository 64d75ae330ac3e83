#pragma once
// ControlButton: one button of the run's control panel; a press works the running contraption's
// parts of its category and index.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ControlButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ControlButton, ZelvoEngine::MonoBehaviour)
public:
    int32_t category = 0;
    int32_t index = 0;
    int32_t pressCount = 0;

    void Press();
    // Shown: its renderer exists and is enabled.
    bool IsVisible();
};
}  // namespace Game
