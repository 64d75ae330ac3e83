#pragma once
// BuildHint: in the levels that teach building, the hint hand demonstrates the building screen:
// pressing the first button, dragging a wooden frame from the part tray into a cell, and pressing
// the second button once a core part stands on the grid. It follows the player's progress every
// frame and hides or switches its demonstration accordingly; it stores nothing.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Menus/HintSequence.h"
#include "Game/Services/IntPair.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class BuildScreenController;
class OverlayPanel;
class PartTray;

class BuildHint : public BaseBehaviour
{
    MANAGED_CLASS(BuildHint, BaseBehaviour)
public:
    // The interface object, its panel (which holds the part tray) and the panel's two buttons; the
    // overlay whose showing hides the hint; the target of the running-state demonstration.
    static constexpr const char* kRootName = "InterfacePanel";
    static constexpr const char* kPanelName = "Panel";
    static constexpr const char* kTrayName = "PartTray";
    static constexpr const char* kFirstButtonName = "GoalButton";
    static constexpr const char* kSecondButtonName = "PlayButton";
    static constexpr const char* kScreenName = "BuildScreen";
    static constexpr const char* kOverlayName = "OverlayPanel";
    static constexpr const char* kRunTargetName = "ControlButtons";
    static constexpr int32_t kFrameKind = 5;
    static constexpr int32_t kCoreKind = 10;

    managed::Ref<ZelvoEngine::GameObject> handPrefab;
    managed::Ref<ZelvoEngine::GameObject> pressMarkPrefab;
    IntPair cellA = IntPair(0, 1);
    IntPair cellB = IntPair(0, 1);
    bool active = false;
    bool startDisabled = false;
    bool armed = false;
    managed::Ref<PartTray> partTray;
    managed::Ref<BuildScreenController> buildScreen;
    managed::Ref<ZelvoEngine::GameObject> hand;
    managed::Ref<ZelvoEngine::GameObject> pressMark;
    managed::Ref<HintPointer> pointer;
    managed::Ref<HintSequence> firstButtonHint;
    managed::Ref<HintSequence> dragKind5Hint;
    managed::Ref<HintSequence> dragKind10Hint;
    managed::Ref<HintSequence> secondButtonHint;
    managed::Ref<HintSequence> runHint;
    managed::Ref<HintSequence> current;
    // 0 none, 1 first button, 2 drag a frame, 3 drag a core, 4 second button, 5 run hint.
    int32_t mode = 0;
    bool sawState13 = false;
    bool sawState6 = false;
    managed::Ref<OverlayPanel> overlay;
    bool suspended = false;

    void Start();
    void Update();
    void OnDestroy();
    void OnUiEvent(UiEvent event);
    void OnGameStateChanged(GameStateChange change);
    managed::IEnumerator WaitForCameraRest();
    managed::IEnumerator ShowRunHint();
    void BeginHint();

private:
    void Show(int32_t newMode, const managed::Ref<HintSequence>& sequence);
    void Hide();
    managed::Ref<HintSequence> DragHint(int32_t kind, IntPair cell);
    static managed::Ref<HintSequence> ButtonHint(const managed::Ref<HintPointer>& pointer, ZelvoEngine::Vector3 button);
    bool GridEmpty();
    bool GridHasCore();

    bool m_Listening = false;
};
}  // namespace Game
