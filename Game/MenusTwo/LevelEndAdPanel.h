#pragma once
// LevelEndAdPanel: the panel of the screens around a level's end. It shows the level's name, asks
// the ads service to show its placement (the game's extra interstitial, loaded with the ads switch,
// GameConfig's FlagE) when the run has stopped (director states 9 and 10, or no director: a menu
// scene) and again when the ads layer says so, opens the ads popup when the placement's link asks
// for it, and plays back the last gameplay recording. Every ads step waits for the ads layer to be
// ready.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class LevelEndAdPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelEndAdPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPopupAction = "open_popup";
    static constexpr const char* kNameChild = "LevelName";
    static constexpr const char* kReplayEvent = "replay_watched";
    static constexpr const char* kReplayParameter = "level";
    static constexpr int32_t kShowAgainKind = 3;
    static constexpr int32_t kShowState = 4;

    managed::Ref<ZelvoEngine::TextMesh> levelNameText;
    managed::Ref<ZelvoEngine::GameObject> popupObject;

    void OnEnable();
    void OnDisable();
    void Start();
    void OnDestroy();
    void OnAdsEvent(managed::Ref<managed::Object> source, int32_t kind);
    bool OnPlacementAction(managed::Ref<managed::String> placement, managed::Ref<managed::String> action);
    void OnAdsState(int32_t state);
    static void LogValueEvent(managed::Ref<managed::String> eventName, managed::Ref<managed::String> value);
    void OnReplayPressed();
    void ShowPlacementIfDue();
};
}  // namespace Game
