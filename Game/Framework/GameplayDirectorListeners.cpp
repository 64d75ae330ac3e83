// The gameplay director's listeners: the typed events it follows while enabled, the keys, the
// forwarding of part controls, the end of the intro and the editor's camera-frame gizmos.
#include <cmath>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Utility/ControlButtonList.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/Math/Color.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// Connects the director to the typed events and to the keys, and turns key presses into state
// changes or UI events according to the current game state. The typed listeners live from OnEnable
// to OnDisable. The key listener is added later, by the level build, but is also removed in
// OnDisable. Most keys act by sending a UiEvent, which comes back to the director through the same
// hub into HandleUiEvent. Part controls are passed on to the run contraption, and the gizmos show
// the start, the goal and their camera frames.
void SendUiEvent(int32_t code) { TypedEventHub<UiEvent>::Send(UiEvent(code)); }

// Searches the scene on each call; no panel at all counts as not showing.
bool ModalPanelShowing()
{
    Ref<ModalPanel> panel = ZelvoEngine::Object::FindObjectOfType<ModalPanel>();
    return panel && panel->IsShowing();
}
}  // namespace

void GameplayDirector::OnEnable()
{
    Ref<GameplayDirector> self(this);
    TypedEventHub<UiEvent>::AddListener(TypedEventHub<UiEvent>::Handler::FromMethod(self, &GameplayDirector::HandleUiEvent));
    TypedEventHub<PartControlEvent>::AddListener(
        TypedEventHub<PartControlEvent>::Handler::FromMethod(self, &GameplayDirector::OnPartControl));
    TypedEventHub<CollectiblePicked>::AddListener(
        TypedEventHub<CollectiblePicked>::Handler::FromMethod(self, &GameplayDirector::OnCollectiblePicked));
}

void GameplayDirector::OnDisable()
{
    Ref<GameplayDirector> self(this);
    // The handlers are built anew from the same object and method as in OnEnable. Both lists have
    // to stay in step, or a listener would remain registered after the director is disabled.
    TypedEventHub<PartControlEvent>::RemoveListener(
        TypedEventHub<PartControlEvent>::Handler::FromMethod(self, &GameplayDirector::OnPartControl));
    TypedEventHub<UiEvent>::RemoveListener(TypedEventHub<UiEvent>::Handler::FromMethod(self, &GameplayDirector::HandleUiEvent));
    TypedEventHub<CollectiblePicked>::RemoveListener(
        TypedEventHub<CollectiblePicked>::Handler::FromMethod(self, &GameplayDirector::OnCollectiblePicked));
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &GameplayDirector::OnKeyPressed));
    // Lets a later level build register the key listener again.
    m_KeyListenerAdded = false;
}

void GameplayDirector::OnKeyPressed(int32_t key)
{
    // While a modal panel is showing, the back key skips this block and so neither pauses nor
    // resumes the game.
    if (key == kBackKey && !ModalPanelShowing())
    {
        switch (gameState)
        {
        case GameState::Building:
        case GameState::Running: SendUiEvent(UiEvent::Pause); break;
        // Leaves the overview by a direct state change; the pause, resume and prompt cases go
        // through UI events instead.
        case GameState::OverviewFromBuilding: SetGameState(GameState::Building); break;
        case GameState::PausedRunning:
        case GameState::PausedBuilding: SendUiEvent(UiEvent::Resume); break;
        case GameState::PromptOpen: SendUiEvent(UiEvent::ClosePrompt); break;
        default: break;
        }
        return;
    }
    // The keys below work in debug builds only.
    if (!DebugUtil::IsDebugBuild())
        return;
    if (key == 100)
    {
        // The present items are destroyed at once, before PlaceCollectibles runs, so that old and
        // new ones do not exist side by side.
        auto items = ZelvoEngine::Object::FindObjectsOfType<CollectibleItem>();
        for (int32_t i = 0; items && i < items->GetLength(); ++i)
            ZelvoEngine::Object::DestroyImmediate(items->Data()[i]->get_gameObject().Get());
        PlaceCollectibles(true);
    }
    else if (key == 13)
    {
        // The same key starts a run while building and restarts during the intro pan or a run. In
        // other states it does nothing.
        if (gameState == GameState::Building)
            SendUiEvent(UiEvent::Play);
        else if (gameState == GameState::IntroPan || gameState == GameState::Running)
            SendUiEvent(UiEvent::Restart);
    }
    else if (key >= 49 && key <= 53 && gameState == GameState::Running)
    {
        Ref<GameObject> holder = GameObject::Find(managed::String::FromUtf8(kControlButtonListName));
        // Keys 49 to 53 become buttons 1 to 5: key 51 presses button 3.
        if (Ref<ControlButtonList> list = holder ? holder->GetComponent<ControlButtonList>() : nullptr)
            list->PressVisible(key - 48);
    }
}

void GameplayDirector::OnPartControl(PartControlEvent control)
{
    // A control that arrives while there is no run contraption is dropped.
    if (runContraption)
        runContraption->PressButton(control.partKind, control.value);
}

void GameplayDirector::LeaveIntro()
{
    // Only a sandbox level with collected parts waiting goes through the extra state; otherwise
    // building starts at once.
    if (sandboxMode && constructionUi && constructionUi->get_CollectedParts()->get_Count() > 0)
        SetGameState(GameState::AddingCollectedParts);
    else
        SetGameState(GameState::Building);
}

void GameplayDirector::OnDrawGizmos()
{
    // Searched for here and not read from the startPoint field, which BuildSceneObjects fills only
    // when the level is built.
    Ref<StartPoint> start = ZelvoEngine::Object::FindObjectOfType<StartPoint>();
    Ref<ZelvoEngine::Transform> goal = FindGoalTransform();
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color(0, 1, 0, 1));
    if (start && goal)
        ZelvoEngine::Gizmos::DrawLine(start->get_transform()->get_position(), goal->get_position());
    Ref<GameObject> cameraObject = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kGizmoCameraTag));
    Ref<ZelvoEngine::Camera> camera = cameraObject ? cameraObject->GetComponent<ZelvoEngine::Camera>() : nullptr;
    // Without a camera the angle is 0, so the frames shrink to a point.
    const float fieldOfView = camera ? camera->get_fieldOfView() : 0.0f;
    // The preset's x and y shift the frame, while its z only sets the size: a field of view of 45
    // degrees and a z of -10 give a width of 10 and, at a ratio of 4 to 3, a height of 7.5.
    auto frame = [fieldOfView](Vector3 at, Vector3 preset) {
        // The whole field of view, not its half.
        const float width = std::tan(fieldOfView * 0.017453292f) * std::fabs(preset.z);
        ZelvoEngine::Gizmos::DrawWireCube(Vector3(at.x + preset.x, at.y + preset.y, at.z),
                                          Vector3(width, width / 1.3333334f, 0));
    };
    // Each frame needs only its own anchor, so a scene with a start but no goal still shows the
    // building frame.
    if (start)
        frame(start->get_transform()->get_position(), buildCameraPreset);
    if (goal)
        frame(goal->get_position(), goalCameraPreset);
}
}  // namespace Game
