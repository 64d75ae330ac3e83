#pragma once
// SceneBackNavigator: in a menu scene reached from a level or from the main menu. Game time runs
// once the scene starts, and the back key returns to the scene the current level was started from
// (for levels of sources 3 and 4 that stored one) or to the fixed menu scene, unless an overlay
// dialog of the scene is open and takes the key.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SceneBackNavigator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SceneBackNavigator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kBackKey = 27;
    static constexpr const char* kContinueEvent = "menu_continue";
    static constexpr const char* kContinueParameter = "levels_played";
    // The statistic the continue report carries.
    static constexpr const char* kStatCounterKey = "stat_levels_played";
    static constexpr const char* kFixedPrefabPath = "menus/backnavigator";

    static void GoBack();
    // Whether an open dialog took the code; otherwise the back key goes back.
    bool OnButtonEvent(int32_t code);
    // The continue button: time runs again, then the report.
    void ResumeAndReport();
    static void ReportContinue();
    static managed::Ref<ZelvoEngine::GameObject> SpawnFixedPrefab();

    void Start();
    void OnEnable();
    void OnDisable();

private:
    void HandleButton(int32_t code) { OnButtonEvent(code); }
};
}  // namespace Game
