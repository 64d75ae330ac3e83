#pragma once
// ConfigSceneButton: in a build whose configuration sets its flag, a screen button in the corner
// that loads the configuration scene (behind the loading screen) from wherever it is placed. A
// developer tool: only test builds have it.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class ConfigSceneButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ConfigSceneButton, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kCaption = "Config";
    static constexpr const char* kSceneName = "ConfigScene";
    static constexpr int32_t kLoadKind = 6;
    // Screen pixels, whatever the screen's size.
    static constexpr float kLeft = 0;
    static constexpr float kTop = 80;
    static constexpr float kWidth = 120;
    static constexpr float kHeight = 100;

    void OnGUI();
};
}  // namespace Game
