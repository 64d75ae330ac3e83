/*
 * Runs a looping hand demonstration over the building screen and picks which one to show from what
 * the player has already done. A state change disarms the component; on entering the building
 * state it waits for the camera to rest, then BeginHint looks up the interface, builds the step
 * sequences from current positions and arms Update. Update then switches, hides or replays the
 * current sequence each frame, with mode naming the demonstration and active telling whether it is
 * playing. The sequences share one pointer, so Start has to create it before any of them is built.
 */
#include "Game/Menus/BuildHint.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Menus/PartRotateHint.h"
#include "Game/MenusTwo/PartTray.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::BuildHint, Game::kGameImage, "", "BuildHint")
{
    MANAGED_FIELD(handPrefab);
    MANAGED_FIELD(pressMarkPrefab);
    MANAGED_FIELD(cellA);
    MANAGED_FIELD(cellB);
    MANAGED_FIELD(active).Private();
    MANAGED_FIELD(startDisabled);
    MANAGED_FIELD(armed).Private();
    MANAGED_FIELD(partTray).Private();
    MANAGED_FIELD(buildScreen).Private();
    MANAGED_FIELD(hand).Private();
    MANAGED_FIELD(pressMark).Private();
    MANAGED_FIELD(pointer).Private();
    MANAGED_FIELD(firstButtonHint).Private();
    MANAGED_FIELD(dragKind5Hint).Private();
    MANAGED_FIELD(dragKind10Hint).Private();
    MANAGED_FIELD(secondButtonHint).Private();
    MANAGED_FIELD(runHint).Private();
    MANAGED_FIELD(current).Private();
    MANAGED_FIELD(mode).Private();
    MANAGED_FIELD(sawState13).Private();
    MANAGED_FIELD(sawState6).Private();
    MANAGED_FIELD(overlay).Private();
    MANAGED_FIELD(suspended).Private();
    MANAGED_NATIVE_FIELD(m_Listening);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(WaitForCameraRest);
    MANAGED_METHOD(ShowRunHint);
    MANAGED_METHOD(BeginHint);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
const Vector3 kDown(0, -1, 0);
const Vector3 kLeft(-1, 0, 0);

// A null parent gives null, so lookups can be chained: a missing root makes the panel, the tray
// and both buttons null without a check at each level.
Ref<Transform> Child(const Ref<Transform>& parent, const char* name)
{
    return parent ? parent->Find(String::FromUtf8(name)) : nullptr;
}

Ref<GameObject> CloneOf(const Ref<GameObject>& prefab)
{
    return prefab ? managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get())) : nullptr;
}

// Without a director the state reads as 0.
int32_t GameStateNow()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->get_GameState() : 0;
}

Ref<Contraption> BuiltContraption()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    return director ? director->get_DesignContraption() : nullptr;
}
}  // namespace

void BuildHint::Start()
{
    TypedEventHub<GameStateChange>::AddListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<BuildHint>(this), &BuildHint::OnGameStateChanged));
    TypedEventHub<UiEvent>::AddListener(TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BuildHint>(this), &BuildHint::OnUiEvent));
    // Remembers that Start subscribed, so that OnDestroy skips the removal for an object destroyed
    // before it started.
    m_Listening = true;
    hand = CloneOf(handPrefab);
    pressMark = CloneOf(pressMarkPrefab);
    if (pressMark)
        pressMark->SetActive(false);
    PartRotateHint::SetRenderQueueRecursive(hand, PartRotateHint::kRenderQueue);
    PartRotateHint::SetRenderQueueRecursive(pressMark, PartRotateHint::kRenderQueue);
    // The clones are made first because the pointer takes them over here; sequences built later
    // receive this pointer and move the same hand and press mark.
    pointer = managed::New<HintPointer>(hand, pressMark, nullptr);
}

void BuildHint::OnDestroy()
{
    if (!m_Listening)
        return;
    // The handler is built anew from the same object and method, so the hub has to match it by
    // those and not by handler identity.
    TypedEventHub<GameStateChange>::RemoveListener(
        TypedEventHub<GameStateChange>::Handler::FromMethod(Ref<BuildHint>(this), &BuildHint::OnGameStateChanged));
    TypedEventHub<UiEvent>::RemoveListener(TypedEventHub<UiEvent>::Handler::FromMethod(Ref<BuildHint>(this), &BuildHint::OnUiEvent));
    m_Listening = false;
}

void BuildHint::OnUiEvent(UiEvent event)
{
    // Suspending stops Update but leaves mode, active and current alone, so code 20 resumes the
    // same demonstration. State changes that arrive in between are still handled.
    if (event.code == 19)
        suspended = true;
    else if (event.code == 20)
        suspended = false;
}

void BuildHint::OnGameStateChanged(GameStateChange change)
{
    // Any change of state stops Update until BeginHint arms it again, so sequences with old
    // positions are not played while the camera is still moving.
    armed = false;
    switch (change.newState)
    {
    case GameState::Building:
        // With startDisabled set the wait is not started here, so entering the building state
        // leaves the component disarmed.
        if (!startDisabled)
            StartCoroutine(WaitForCameraRest());
        break;
    case GameState::PromptOpen:
        mode = 0;
        Hide();
        // Seeing this state once retires the first-button demonstration: BeginHint goes on to the
        // later ones.
        sawState13 = true;
        break;
    default:
        Hide();
        if (change.newState == GameState::Running)
        {
            mode = 0;
            sawState6 = true;
        }
        break;
    }
}

managed::IEnumerator BuildHint::WaitForCameraRest()
{
    // The inner wait is stepped by hand and its yields are passed on, so this coroutine pauses
    // exactly as that one asks. The player may leave the building state meanwhile, hence the state
    // check afterwards.
    managed::IEnumerator rest = PartRotateHint::CameraRest();
    while (rest->MoveNext())
        co_yield rest->get_Current();
    if (GameStateNow() == GameState::Building)
        BeginHint();
}

// Keeps mode and current, which lets Update tell a hidden demonstration from none (mode 0) and
// bring it back.
void BuildHint::Hide()
{
    active = false;
    if (pointer)
        pointer->SetVisible(false);
}

// Restarts the sequence because the same object is reused and may have been hidden halfway. A null
// sequence is accepted; Update then has nothing to step.
void BuildHint::Show(int32_t newMode, const Ref<HintSequence>& sequence)
{
    mode = newMode;
    active = true;
    current = sequence;
    if (current)
        current->Restart();
}

// The hand comes up from below along a slight bow to the left. For a button at (4, 2) it starts at
// (4, -9), passes (3.5, -3.5) and ends at (4, 2).
Ref<HintSequence> BuildHint::ButtonHint(const Ref<HintPointer>& pointer, Vector3 button)
{
    Ref<HintSequence> hint = managed::New<HintSequence>(pointer);
    hint->Add(managed::New<HintWaitStep>(1.0f));
    hint->Add(HintMoveStep::Along({button + 11.0f * kDown, button + 5.5f * kDown + 0.5f * kLeft, button}, 2.0f));
    hint->Add(managed::New<HintPressStep>());
    hint->Add(managed::New<HintWaitStep>(0.5f));
    hint->Add(managed::New<HintReleaseStep>());
    hint->Add(managed::New<HintWaitStep>(0.75f));
    hint->Add(managed::New<HintHideStep>());
    return hint;
}

// Positions are read once, here, so the sequence has to be rebuilt when the tray or camera has
// moved. With the tray item at (0, -6) and the cell at (4, 2), the hand enters from (-1, -9),
// presses at (0, -6), and drags through (1.5, -2) to the cell.
Ref<HintSequence> BuildHint::DragHint(int32_t kind, IntPair cell)
{
    Ref<HintSequence> hint = managed::New<HintSequence>(pointer);
    Ref<GameObject> item = partTray && buildScreen ? partTray->FindItemObject(buildScreen->FindPartEntry(kind)) : nullptr;
    const Vector3 p = item ? item->get_transform()->get_position() : Vector3::get_zero();
    const Vector3 c = buildScreen ? buildScreen->CellToGuiPoint(cell.First, cell.Second) : Vector3::get_zero();
    hint->Add(HintMoveStep::Along({p + 3.0f * kDown + kLeft, p}, 1.5f));
    hint->Add(managed::New<HintPressStep>());
    hint->Add(managed::New<HintWaitStep>(0.5f));
    hint->Add(HintMoveStep::Along({p, 0.5f * (p + c) + 0.5f * kLeft, c}, 1.75f));
    hint->Add(managed::New<HintWaitStep>(0.2f));
    hint->Add(managed::New<HintReleaseStep>());
    hint->Add(managed::New<HintWaitStep>(0.5f));
    hint->Add(managed::New<HintHideStep>());
    hint->Add(managed::New<HintWaitStep>(2.0f));
    return hint;
}

void BuildHint::BeginHint()
{
    // The lookups come first because DragHint reads partTray and buildScreen. Everything is looked
    // up and rebuilt on each entry to building, since the sequences hold fixed positions.
    active = true;
    Ref<GameObject> root = GameObject::Find(String::FromUtf8(kRootName));
    Ref<Transform> panel = Child(root ? root->get_transform() : nullptr, kPanelName);
    Ref<Transform> tray = Child(panel, kTrayName);
    partTray = tray ? tray->get_gameObject()->GetComponent<PartTray>() : nullptr;
    Ref<GameObject> screen = GameObject::Find(String::FromUtf8(kScreenName));
    buildScreen = screen ? screen->GetComponent<BuildScreenController>() : nullptr;
    Ref<Transform> first = Child(panel, kFirstButtonName);
    Ref<Transform> second = Child(panel, kSecondButtonName);
    const Vector3 firstAt = first ? first->get_position() : Vector3::get_zero();
    const Vector3 secondAt = second ? second->get_position() : Vector3::get_zero();

    firstButtonHint = managed::New<HintSequence>(pointer);
    firstButtonHint->Add(managed::New<HintWaitStep>(0.1f));
    firstButtonHint->Add(HintMoveStep::Along({firstAt + 21.0f * kDown, firstAt}, 2.5f));
    firstButtonHint->Add(managed::New<HintPressStep>());
    firstButtonHint->Add(managed::New<HintWaitStep>(0.5f));
    firstButtonHint->Add(managed::New<HintReleaseStep>());
    firstButtonHint->Add(managed::New<HintWaitStep>(0.75f));
    firstButtonHint->Add(managed::New<HintHideStep>());
    dragKind5Hint = DragHint(kFrameKind, cellA);
    dragKind10Hint = DragHint(kCoreKind, cellB);
    secondButtonHint = ButtonHint(pointer, secondAt);

    // The order is the lesson's order: the first button until the prompt has been opened, then a
    // frame for an empty grid, then the second button. With parts on the grid and a run already
    // seen, nothing is shown.
    if (!sawState13)
        Show(1, firstButtonHint);
    else if (GridEmpty())
        Show(2, dragKind5Hint);
    else if (sawState6)
        active = false;
    else
        Show(4, secondButtonHint);
    // Armed last, once the sequences Update may show exist.
    armed = true;
}

// No contraption counts as empty here and as having no core in GridHasCore, so both answers send
// the player back to placing parts.
bool BuildHint::GridEmpty()
{
    Ref<Contraption> built = BuiltContraption();
    return !built || built->get_PartList()->get_Count() == 0;
}

bool BuildHint::GridHasCore()
{
    Ref<Contraption> built = BuiltContraption();
    return built && built->FindPartOfKind(kCoreKind);
}

void BuildHint::Update()
{
    if (!armed || suspended)
        return;
    if (!overlay)
        if (Ref<GameObject> found = GameObject::Find(String::FromUtf8(kOverlayName)))
            overlay = found->GetComponent<OverlayPanel>();
    const bool dragging = buildScreen && buildScreen->IsDragging();
    if (GameStateNow() == GameState::Building)
    {
        // A core on the grid skips the remaining earlier steps. Show sets mode to 4, so this fails
        // on the next frame and the sequence is not restarted continually.
        if (mode <= 2 && GridHasCore() && !sawState6)
        {
            Hide();
            Show(4, secondButtonHint);
        }
        // Brings the frame demonstration back when the player let go of a part without placing it,
        // or emptied the grid again.
        if (!active && (mode == 0 || mode == 2) && GridEmpty() && buildScreen && !dragging)
            Show(2, dragKind5Hint);
        // Taking the core away drops back to mode 0. The check above then picks the frame
        // demonstration on a later frame if the grid is empty; otherwise the hand stays hidden
        // until a core returns.
        if (mode == 4 && !GridHasCore())
        {
            mode = 0;
            Hide();
        }
        if (overlay && overlay->IsShown())
            Hide();
        if (!active && mode == 1)
        {
            if (sawState13)
            {
                mode = 0;
                Hide();
            }
            else
                Show(1, firstButtonHint);
        }
    }
    if (!active || !current)
        return;
    current->Update();
    // A finished sequence starts over, so the demonstration loops until something hides it.
    if (current->IsFinished())
        current->Restart();
    // Picking a part from the tray shows the player has understood; moving one already on the grid
    // does not count. dragging is true only with a build screen, so the access needs no check.
    if ((mode == 2 || mode == 3) && dragging && !buildScreen->dragFromGrid)
        Hide();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (mode == 5 && director && director->get_Contraption() && director->get_Contraption()->AnyLoadedPartOn())
        Hide();
}

managed::IEnumerator BuildHint::ShowRunHint()
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(0.5f);
    // The run may have ended during the half second, so the state is read again before the target
    // is looked up.
    if (GameStateNow() != GameState::Running)
        co_return;
    Ref<GameObject> target = GameObject::Find(String::FromUtf8(kRunTargetName));
    if (!target)
        co_return;
    runHint = ButtonHint(pointer, target->get_transform()->get_position());
    Show(5, runHint);
}
}  // namespace Game
