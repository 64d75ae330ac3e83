#pragma once
// OptionFanPanel: an in-level panel whose handle fans a row of option items out (5 units up) or
// folds them back, while the panel's clip and the handle's play forwards or backwards. The player
// picks one of three options by interface event (codes 40 to 42); the pick is stored per level and
// shown by one marker. It toggles only while neither its clip nor an item move runs.
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/AnimatedPanel.h"
#include "Platform/Managed/Enumerator.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"


namespace Game
{
class GameplayDirector;

class OptionFanPanel : public AnimatedPanel
{
    MANAGED_CLASS(OptionFanPanel, AnimatedPanel)
public:
    static constexpr const char* kOptionKeySuffix = "_fanOption";
    static constexpr const char* kOptionNamePrefix = "Option";
    static constexpr const char* kIndicatorName = "Chosen";
    static constexpr const char* kHandleChild = "Arrow";
    static constexpr const char* kOpenClip = "FanOpen";
    static constexpr const char* kHandleClip = "HandleTurn";
    static constexpr int32_t kFirstOptionCode = 40;
    static constexpr float kOpenRise = 5.0f;
    static constexpr float kDisabledChildScale = 0.2f;

    float MoveSpeed = 1;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> Items =
        managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
    managed::Ref<ZelvoEngine::GameObject> Handle;
    bool IsOpen = false;
    bool WasPlaying = false;
    bool Moving = false;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> ClosedPositions;
    managed::Ref<managed::List<ZelvoEngine::Vector3>> OpenPositions;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> Indicators =
        managed::New<managed::List<managed::Ref<ZelvoEngine::Transform>>>();
    managed::Ref<GameplayDirector> Director;
    int32_t OptionCount = 3;
    bool ToggleRequested = false;

    bool get_IsOpen() const { return IsOpen; }
    managed::Ref<GameplayDirector> get_Director();
    static managed::Ref<managed::String> GetOptionKey();

    void Start() override;
    void OnEnable();
    void OnDisable();
    void Update();
    void Toggle();
    void OnUiCommand(UiEvent event);
    void ActivateItems() { SetItemsActive(true); }
    void SetItemsActive(bool active);
    static void SetRenderersAndColliders(managed::Ref<ZelvoEngine::GameObject> object, bool enabled);
    static void SetClipDirection(bool reverse, managed::Ref<StateArray> states);
    managed::IEnumerator CreateMoveRoutine(managed::Ref<ZelvoEngine::Transform> target, ZelvoEngine::Vector3 end);

private:
    // False when a director says the level shows no option panel.
    bool PanelAllowed();
    void ShowIndicator(int32_t option);
    managed::Ref<StateArray> ClipStates();
};
}  // namespace Game
