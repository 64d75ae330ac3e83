// The gameplay director's handling of the interface events: state changes, power-up stocks,
// solutions, recordings and scene loads.
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Contraption/PowerUpDController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
using managed::Ref;
using namespace directortext;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// Fixed analytics event names of the level reports.
constexpr const char* kRestartWhileRunning = "restart_running";
constexpr const char* kRestartWhileBuilding = "restart_building";
constexpr const char* kExitWhileRunning = "exit_running";
constexpr const char* kPauseWhileBuilding = "pause_building";
constexpr const char* kResumeToBuilding = "resume_building";
constexpr const char* kResumeToRunning = "resume_running";
constexpr const char* kPromptOpened = "prompt_opened";

// Null when the scene has no game data registry, so callers have to test the result before they
// pick a sound from it.
Ref<SoundLibrary> LibrarySounds()
{
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    return registry ? registry->soundLibrary : nullptr;
}

// The sound is chosen by a pointer to a SoundLibrary member, so a caller names the entry without
// fetching the library itself. A missing library, player or clip means silence, not an error.
void PlayLibrarySound(Ref<ZelvoEngine::AudioSource> SoundLibrary::*entry)
{
    Ref<SoundLibrary> sounds = LibrarySounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && (sounds.Get()->*entry))
        player->PlayOneShot(sounds.Get()->*entry);
}

// Finds the parent by name and then the child through the parent's transform. Null if either is
// missing, so callers need only one test.
Ref<GameObject> ChildOf(const char* parentName, const char* childName)
{
    Ref<GameObject> parent = GameObject::Find(Text(parentName));
    Ref<ZelvoEngine::Transform> child = parent ? parent->get_transform()->Find(Text(childName)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

// Does nothing if the root, the named child or its TextMesh is missing, so callers can pass the
// result of a failed lookup straight in.
void SetLabel(const Ref<GameObject>& root, const char* name, const Ref<String>& text)
{
    Ref<ZelvoEngine::Transform> child = root ? root->get_transform()->Find(Text(name)) : nullptr;
    Ref<ZelvoEngine::TextMesh> label = child ? child->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
    if (label)
        label->set_text(text);
}
}  // namespace

// Routes each interface event to its handler or directly to a state change. Most decisions depend
// on the state at the time of the event, so handlers read gameState before they call SetGameState.
// Codes without a case are ignored.
void GameplayDirector::HandleUiEvent(UiEvent event)
{
    switch (event.code)
    {
    case UiEvent::Restart: HandleRestart(); break;
    case UiEvent::Play: HandlePlay(); break;
    case UiEvent::ExitLevel: HandleExitLevel(); break;
    case UiEvent::NextLevel:
        if (Ref<LevelContext> context = LevelContext::get_Instance())
        {
            context->CountLevelStart();
            ReportLevelLeft();
            context->AdvanceToNextLevel();
        }
        break;
    case UiEvent::ToggleOverview:
        // The overview state itself records where the overview was opened from: Running gives
        // OverviewFromRunning, any other state OverviewFromBuilding. CloseOverview reads this back
        // to choose between resuming the run and returning to Building.
        SetGameState(gameState == GameState::Running ? GameState::OverviewFromRunning : GameState::OverviewFromBuilding);
        break;
    case UiEvent::ClearDesign:
        ReportDesignCleared();
        if (constructionUi)
            constructionUi->ClearDesign();
        break;
    case UiEvent::Pause: HandlePause(); break;
    case UiEvent::ShowBlueprint:
        // This is the same key that HandleRevealSolutions tests, so a level with exactly one
        // solution costs no token there once its blueprint has been shown. With two or more
        // solutions the flag is left alone here.
        if (solutionAssets->get_Count() == 1)
            ProgressStore::SetBool(Joined(LevelName(), kSolutionSeenSuffix), true, ProgressStore::LocalStore);
        ReportSolutionShown();
        SetGameState(GameState::AutoBuildBlueprint);
        break;
    case UiEvent::ReplayLevel: HandleReplayLevel(); break;
    case UiEvent::ActivateParts: ActivateParts(false); break;
    case UiEvent::ActivateFirstPart: ActivateParts(true); break;
    case UiEvent::CloseOverview:
        SetGameState(gameState == GameState::OverviewFromRunning ? GameState::ResumeRunning : GameState::Building);
        break;
    case UiEvent::Resume: HandleResume(); break;
    case UiEvent::StartRun:
        // The contraption of the earlier run goes first, so the change to Running starts without
        // it.
        DiscardRunContraption();
        SetGameState(GameState::Running);
        break;
    case UiEvent::BackToBuilding:
    case UiEvent::ToBuilding: SetGameState(GameState::Building); break;
    case UiEvent::BuildHere:
        // The new place is worked out from where the run contraption's first part has got to, so
        // it has to be found before the state changes.
        RelocateConstructionArea();
        SetGameState(GameState::Building);
        break;
    case UiEvent::OpenPrompt: HandleOpenPrompt(); break;
    case UiEvent::ClosePrompt: HandleClosePrompt(); break;
    case UiEvent::PlayCameraSequence: SetGameState(GameState::CameraSequence); break;
    case UiEvent::BuildThenShowBlueprint:
        SetGameState(GameState::Building);
        SetTouchPicking(false);
        // Only marks the blueprint as wanted; this event itself goes no further than Building.
        pendingShowBlueprint = true;
        break;
    case UiEvent::ToMenu:
        if (LevelContext::get_Instance())
            LevelContext::LoadFixedScene(true);
        break;
    // The four power-ups share one handler, which tells them apart by the event code.
    case UiEvent::UsePowerUpA:
    case UiEvent::UsePowerUpB:
    case UiEvent::UsePowerUpC:
    case UiEvent::UsePowerUpD: UsePowerUp(event.code); break;
    case UiEvent::RevealSolutions: HandleRevealSolutions(); break;
    case UiEvent::NextSolution: HandleNextSolution(); break;
    case UiEvent::BuildThenRevealSolutions: HandleBuildThenRevealSolutions(); break;
    case UiEvent::SwitchToSlot0: SwitchContraptionSlot(0); break;
    case UiEvent::SwitchToSlot1: SwitchContraptionSlot(1); break;
    case UiEvent::SwitchToSlot2: SwitchContraptionSlot(2); break;
    default: break;
    }
}

void GameplayDirector::HandleRestart()
{
    // Only a restart from one of the two paused states is reported.
    if (gameState == GameState::PausedRunning)
        ReportWithLevel(Text(kRestartWhileRunning), LevelName());
    else if (gameState == GameState::PausedBuilding)
        ReportWithLevel(Text(kRestartWhileBuilding), LevelName());
    // Takes the build area back to the level's start, undoing any move made by
    // RelocateConstructionArea. Without a start point it goes to the default vector.
    MoveBuildArea(startPoint ? startPoint->get_transform()->get_position() : Vector3());
    // Unloading assets is slow, so a restart does it only once the timer has passed 600, and then
    // starts the timer again. At 600 exactly nothing is unloaded.
    if (assetUnloadTimer > 600.0f)
    {
        assetUnloadTimer = 0;
        ZelvoEngine::Resources::UnloadUnusedAssets();
    }
    if (constructionUi)
        constructionUi->ResetForRetry();
    // The count is read after ResetForRetry, so it covers the parts still collected once the reset
    // is done. In a sandbox with such parts the restart goes through AddingCollectedParts instead
    // of directly to Building.
    if (sandboxMode && constructionUi && constructionUi->collectedParts->get_Count() > 0)
    {
        DiscardRunContraption();
        SetGameState(GameState::AddingCollectedParts);
    }
    else
        SetGameState(GameState::Building);
}

void GameplayDirector::HandlePlay()
{
    // A part still held by the player belongs to no finished design, so play is ignored until it
    // is dropped.
    if (constructionUi && constructionUi->IsDraggingPart())
        return;
    // Separates a new run from a resumed one. Only a start from Building reports the design,
    // starts a recording and plays the start sound; from any other state the same button ends in
    // ResumeRunning.
    const bool building = gameState == GameState::Building;
    if (building)
        ReportDesignStarted();
    ReportDesignSizeAchievement();
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // The recording toggle's setting records every run from its start.
    if (ProgressStore::GetVideoRecordingEnabled() && building && recorder.IsSupported())
    {
        // A recording still going is ended first, so that the new one starts with this run.
        if (recorder.IsRecording())
            recorder.Stop();
        if (Ref<LevelContext> context = LevelContext::get_Instance())
            context->set_HasRecording(true);
        recorder.Start();
    }
    if (building)
        PlayLibrarySound(&SoundLibrary::runStart);
    SetGameState(building ? GameState::Running : GameState::ResumeRunning);
}

void GameplayDirector::HandleExitLevel()
{
    // Done before any report or scene load, whichever state the level is left from.
    StopRecordingForGame();
    if (gameState == GameState::PausedRunning)
        ReportWithRunTime(Text(kExitWhileRunning), LevelName());
    else if (gameState == GameState::LevelComplete)
        ReportCompleteExit();
    else if (gameState == GameState::PausedBuilding)
    {
        ReportWithRunTime(Text(kRestartWhileBuilding), LevelName());
        // Leaving from the paused build screen gives back the A, B and C power-ups on the design,
        // because no run has used them. UsePowerUp took one from the stock for each: a stock of 5
        // fell to 4 on use and returns to 5 here.
        if (designContraption && designContraption->get_gameObject()->GetComponent<PowerUpAComponent>())
            ProgressStore::AddConsumable3(1);
        if (designContraption && designContraption->get_PowerUpBOn())
            ProgressStore::AddConsumable4(1);
        if (designContraption && designContraption->get_PowerUpCOn())
            ProgressStore::AddConsumable5(1);
    }
    if (gameState == GameState::LevelComplete || sandboxMode)
        ReportMilestones();
    Ref<LevelContext> context = LevelContext::get_Instance();
    // An empty return scene name counts as none, and so does a missing level context. Only then do
    // the two fallbacks below decide where to go.
    Ref<String> returnScene = context ? context->get_ReturnScene() : nullptr;
    if (returnScene && returnScene->get_Length() > 0)
        LevelContext::LoadNamedScene(returnScene, true);
    else if (context && ZelvoEngine::Application::get_loadedLevel() == 0)
        // A level scene played on its own is its build's first scene, with no selection before it
        // to go back to: it starts over.
        context->ReloadScene(true);
    else
        LevelContext::LoadFixedScene(true);
}

void GameplayDirector::HandlePause()
{
    if (gameState == GameState::Building)
        ReportWithLevel(Text(kPauseWhileBuilding), LevelName());
    else if (gameState == GameState::Running)
        ReportRunPaused();
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // The flag notes that the game made this pause, so HandleResume restarts only a recording that
    // was stopped here. The recording's info is set before the pause.
    if (recorder.IsRecording())
    {
        recordingPausedByGame = true;
        SetRecordingInfo();
        recorder.Pause();
    }
    // Only Running becomes PausedRunning; every other state is treated as building. HandleRestart,
    // HandleExitLevel and HandleResume rely on this distinction.
    SetGameState(gameState == GameState::Running ? GameState::PausedRunning : GameState::PausedBuilding);
}

void GameplayDirector::HandleResume()
{
    if (gameState == GameState::PausedBuilding)
        ReportWithLevel(Text(kResumeToBuilding), LevelName());
    else if (gameState == GameState::PausedRunning)
        ReportWithLevel(Text(kResumeToRunning), LevelName());
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // A recording that was paused by something other than HandlePause stays paused. Clearing the
    // flag keeps a later resume from acting on an old pause.
    if (recorder.IsPaused() && recordingPausedByGame)
    {
        recordingPausedByGame = false;
        recorder.Resume();
    }
    // A paused run continues through ResumeRunning rather than Running, the state that a fresh
    // start uses.
    SetGameState(gameState == GameState::PausedRunning ? GameState::ResumeRunning : GameState::Building);
}

void GameplayDirector::HandleReplayLevel()
{
    if (gameState == GameState::LevelComplete)
        ReportLevelReplayed();
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    if (recorder.IsSupported() && recorder.IsRecording())
    {
        // The info has to be set while the recording is still open, so it comes before Stop.
        SetRecordingInfo();
        recorder.Stop();
    }
    // The reload below replaces the scene's objects, so what has to be remembered is stored as
    // plain positions and not as references to the zones.
    if (powerUpDEnabled)
    {
        // Emptied first, so that the list holds only the zones triggered in the attempt now
        // ending.
        s_RememberedPositions.clear();
        auto zones = ZelvoEngine::Object::FindObjectsOfType<ColliderSetup>();
        for (int32_t i = 0; zones && i < zones->GetLength(); ++i)
            if (zones->Data()[i]->get_Triggered())
                s_RememberedPositions.push_back(zones->Data()[i]->get_transform()->get_position());
    }
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->ReloadScene(true);
}

void GameplayDirector::HandleOpenPrompt()
{
    // Saved before the next line overwrites it; HandleClosePrompt returns to this state.
    savedState = gameState;
    SetGameState(GameState::PromptOpen);
    PlayLibrarySound(&SoundLibrary::promptOpen);
    // A missing counter reads as 0, so the first opening stores 1.
    const int32_t opened = ProgressStore::GetInt(Text(kPromptOpenCountKey), 0, ProgressStore::LocalStore, nullptr);
    ProgressStore::SetIntCounter(Text(kPromptOpenCountKey), opened + 1, ProgressStore::LocalStore);
    promptUsed = true;
    ReportWithLevel(Text(kPromptOpened), LevelName());
}

void GameplayDirector::HandleClosePrompt()
{
    PlayLibrarySound(&SoundLibrary::promptClose);
    // While the goal is not reached, the prompt was only an interruption and the state saved by
    // HandleOpenPrompt comes back. Once it is reached, closing the prompt leads to the level
    // complete screen instead.
    if (!goalReached)
    {
        SetGameState(savedState);
        return;
    }
    // The panel is made active before its screen is used, and Reshow runs last, when the state is
    // already LevelComplete. A missing panel still lets the state change.
    Ref<GameObject> panelObject = ChildOf(kInterfacePanelName, kLevelCompletePanelName);
    if (panelObject)
        panelObject->SetActive(true);
    SetGameState(GameState::LevelComplete);
    if (Ref<LevelCompleteScreen> screen = panelObject ? panelObject->GetComponent<LevelCompleteScreen>() : nullptr)
        screen->Reshow();
}

// Works in two steps: the switch collects the permission, stock and applied flag of the chosen
// power-up, then one shared test decides and the second switch books the use. A new power-up needs
// a case in both.
void GameplayDirector::UsePowerUp(int32_t code)
{
    if (!designContraption)
        return;
    const Ref<Contraption>& design = designContraption;
    bool allowed = false;
    int32_t stock = 0;
    bool applied = false;
    int32_t which = 0;
    switch (code)
    {
    case UiEvent::UsePowerUpA:
        allowed = powerUpAEnabled;
        stock = ProgressStore::GetConsumable3();
        applied = static_cast<bool>(design->get_gameObject()->GetComponent<PowerUpAComponent>());
        which = 0;
        break;
    case UiEvent::UsePowerUpB:
        allowed = powerUpBEnabled;
        stock = ProgressStore::GetConsumable4();
        applied = design->get_PowerUpBOn();
        which = 1;
        break;
    case UiEvent::UsePowerUpC:
        allowed = powerUpCEnabled;
        stock = ProgressStore::GetConsumable5();
        // An amount of 1 still counts as not applied; from 2 on the power-up is taken as already
        // in use.
        applied = design->get_PowerUpCAmount() > 1;
        which = 2;
        break;
    // Stands for UsePowerUpD, since HandleUiEvent passes only the four power-up codes. This one
    // also needs its controller in the scene.
    default:
        allowed = powerUpDEnabled && static_cast<bool>(powerUpDController);
        stock = ProgressStore::GetConsumable2();
        applied = design->get_PowerUpDOn();
        which = 3;
        break;
    }
    // Every refusal leaves the stock untouched. A power-up already on the design is refused too,
    // so a second press cannot spend another one. A stock of 1 is enough and falls to 0.
    if (!allowed || stock < 1 || applied || !constructionUi)
        return;
    constructionUi->ApplyPowerUp(which);
    const int32_t left = stock - 1;
    switch (which)
    {
    case 0:
        ProgressStore::SetConsumable3(left);
        // Saved before the event goes out, so a listener that reads the store finds the same
        // number as the event carries. The other three cases keep this order.
        ProgressStore::SaveNow();
        TypedEventHub<PowerUpAStockChanged>::Send(PowerUpAStockChanged(left));
        ReportPowerUpAUsed();
        break;
    case 1:
        ProgressStore::SetConsumable4(left);
        ProgressStore::SaveNow();
        TypedEventHub<PowerUpBStockChanged>::Send(PowerUpBStockChanged(left));
        ReportPowerUpBUsed();
        break;
    case 2:
        ProgressStore::SetConsumable5(left);
        ProgressStore::SaveNow();
        TypedEventHub<PowerUpCStockChanged>::Send(PowerUpCStockChanged(left));
        ReportPowerUpCUsed();
        break;
    default:
        ProgressStore::SetConsumable2(left);
        ProgressStore::SaveNow();
        TypedEventHub<PowerUpDStockChanged>::Send(PowerUpDStockChanged(left));
        ReportPowerUpDUsed();
        break;
    }
}

void GameplayDirector::HandleRevealSolutions()
{
    // A reveal is accepted only in Building with the camera at the build view; otherwise the event
    // is dropped before any token is spent.
    if (!get_HasSolutions() || solutionAssets->get_Count() == 0 || gameState != GameState::Building ||
        !IsCameraAtBuildView(1.0f))
        return;
    const Ref<String> seenKey = Joined(LevelName(), kSolutionSeenSuffix);
    const bool seen = ProgressStore::GetBool(seenKey, false, ProgressStore::LocalStore, nullptr);
    const int32_t tokens = ProgressStore::GetConsumable1();
    // With no tokens left and the solutions not yet paid for, the only effect is that touch
    // picking is turned on.
    if (!seen && tokens == 0)
    {
        SetTouchPicking(true);
        return;
    }
    if (!seen && tokens < 0)
        return;
    // One token opens all solutions of the level for good: with 3 tokens the first reveal leaves 2
    // and stores the seen flag, and later reveals skip this block and leave 2.
    if (!seen)
    {
        const int32_t left = tokens - 1;
        ProgressStore::SetConsumable1(left);
        Ref<GameObject> counter = GameObject::Find(Text(kTokenCounterName));
        const Ref<String> shown = managed::Int32::ToString(left);
        SetLabel(counter, kTokenLabelAName, shown);
        SetLabel(counter, kTokenLabelBName, shown);
        ProgressStore::SetBool(seenKey, true, ProgressStore::LocalStore);
        ProgressStore::SaveNow();
        TypedEventHub<SolutionTokenStockChanged>::Send(SolutionTokenStockChanged(left));
        ReportSolutionShown();
    }
    Ref<GameObject> panel = ChildOf(kSolutionHolderName, kSolutionPanelName);
    if (panel && !panel->get_activeSelf())
    {
        // Shown before the event below is sent, because HandleNextSolution reads and writes the
        // letters on this panel.
        panel->SetActive(true);
        if (Ref<GameObject> hidden = GameObject::Find(Text(kSolutionHiddenName)))
            hidden->SetActive(false);
    }
    // Goes through the event hub, so a reveal and a press on the next button share
    // HandleNextSolution's path.
    TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::NextSolution));
}

void GameplayDirector::HandleNextSolution()
{
    // Steps round the list: with 3 solutions, index 2 becomes 3 and wraps to 0.
    solutionIndex += 1;
    if (solutionIndex >= solutionAssets->get_Count())
        solutionIndex = 0;
    if (Ref<GameObject> panel = ChildOf(kSolutionHolderName, kSolutionPanelName))
    {
        Ref<ZelvoEngine::Transform> first = panel->get_transform()->Find(Text(kSolutionLetterAName));
        Ref<ZelvoEngine::TextMesh> label = first ? first->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
        Ref<String> current = label ? label->get_text() : nullptr;
        // An empty letter means no solution has been shown on this panel yet, so the step just
        // made is undone and the cycle begins with the first one. Without this, an index starting
        // at 0 would show the second solution first.
        if (!current || current->get_Length() == 0)
            solutionIndex = 0;
        const std::string letters = kSolutionLetters;
        // The remainder keeps the index inside the letters; with more solutions than letters, the
        // letters repeat.
        const std::string letter(1, letters[static_cast<size_t>(solutionIndex) % letters.size()]);
        SetLabel(panel, kSolutionLetterAName, Text(letter.c_str()));
        SetLabel(panel, kSolutionLetterBName, Text(letter.c_str()));
    }
    SetGameState(GameState::AutoBuildSolution);
    // The first solution is built at the normal pace; from the second on, fastAutoBuild is set.
    if (firstSolutionCycle)
        firstSolutionCycle = false;
    else
        fastAutoBuild = true;
}

void GameplayDirector::HandleBuildThenRevealSolutions()
{
    SetGameState(GameState::Building);
    if (get_HasSolutions() && solutionAssets->get_Count() > 0)
    {
        SetTouchPicking(false);
        // HandleRevealSolutions drops the request unless the camera is at the build view, so the
        // reveal is left pending rather than called right after the state change.
        pendingRevealSolutions = true;
    }
    else
        SetTouchPicking(true);
}

// Works on the running contraption only. With firstOnly it stops after the first part that can
// activate; otherwise it goes through them all.
void GameplayDirector::ActivateParts(bool firstOnly)
{
    if (!runContraption)
        return;
    Ref<Contraption::PartList> parts = runContraption->parts;
    // The count is read again on every pass, so the loop stays in range if activating a part
    // changes the list.
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || !part->CanActivate())
            continue;
        part->Activate();
        if (firstOnly)
            return;
    }
    // Reached only when no part in the list could activate. The core part then serves as the
    // fallback, without a CanActivate test.
    if (firstOnly)
        if (Ref<PartBase> core = runContraption->FindCorePart())
            core->Activate();
}

void GameplayDirector::ReturnToBuildingWithPanel()
{
    // The state changes even if there is no HUD; only showing the panel depends on it.
    SetGameState(GameState::Building);
    if (!hudObject)
        return;
    hudObject->SetActive(true);
    if (Ref<ZelvoEngine::Transform> panel = hudObject->get_transform()->Find(Text(kSolutionPanelName)))
        panel->get_gameObject()->SetActive(true);
}

// The construction interface and the design move together; moving just one would pull the parts
// away from the grid they are placed on.
void GameplayDirector::MoveBuildArea(Vector3 position)
{
    if (constructionUi)
        constructionUi->get_transform()->set_position(position);
    if (designContraption)
        designContraption->get_transform()->set_position(position);
}

// Moves the build area to where the run contraption has ended up, so building can go on there. It
// finds the ground below the first part, then tries sideways shifts and takes the one with the
// most free cells.
void GameplayDirector::RelocateConstructionArea()
{
    Ref<PartBase> runFirst = runContraption && runContraption->parts && runContraption->parts->get_Count() > 0
                                 ? runContraption->parts->get_Item(0)
                                 : nullptr;
    Ref<PartBase> designFirst = designContraption && designContraption->parts && designContraption->parts->get_Count() > 0
                                    ? designContraption->parts->get_Item(0)
                                    : nullptr;
    // Both contraptions need a first part, since the offset is measured between the two; otherwise
    // the build area stays where it is.
    if (!runFirst || !designFirst)
        return;
    const Vector3 p = runFirst->get_transform()->get_position();
    // Gives the x at which the design's origin must stand for its first part to lie below the
    // run's: a run part at 12.5 with a local x of 2 gives 10.5.
    const float dx = p.x - designFirst->get_transform()->get_localPosition().x;
    const int32_t layer = ZelvoEngine::LayerMask::NameToLayer(Text(kRelocateLayerName));
    // An unknown layer gives a negative number, which must not be used as a shift count; the mask
    // is then 0 and selects no layer.
    const int32_t mask = layer >= 0 ? (1 << layer) : 0;
    float y = p.y;
    ZelvoEngine::RaycastHit hit;
    if (ZelvoEngine::Physics::Raycast(p, Vector3(0, -1, 0), hit, 100.0f, mask))
        y = p.y - hit.get_distance() + 1.1f;
    int32_t best = 0;
    int32_t bestScore = 0;
    for (int32_t i = gridMinX; i <= gridMaxX; ++i)
    {
        // The unshifted place starts one point ahead, so it wins a tie. Among other equal shifts
        // the leftmost wins, because a later one must score strictly more.
        int32_t score = i == 0 ? 1 : 0;
        for (int32_t r = 0; r < gridRowCount; ++r)
            for (int32_t c = gridMinX - 1; c <= gridMaxX; ++c)
            {
                // Cells are one unit apart and the columns start one left of the grid. With a grid
                // from -2 to 2 and 3 rows, each shift tests 6 columns by 3 rows, 18 cells, so
                // shift 0 can reach 19.
                const Vector3 cell(dx + static_cast<float>(i + c), y + static_cast<float>(r), p.z);
                // The radius is slightly more than half a cell, so an obstacle just over a cell's
                // edge also makes it count as taken.
                if (!ZelvoEngine::Physics::CheckSphere(cell, 0.55f, mask))
                    ++score;
            }
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    // Only x takes the shift, so an offset of 10.5 with a best shift of -1 gives 9.5; z always
    // returns to 0.
    MoveBuildArea(Vector3(dx + static_cast<float>(best), y, 0));
}
}  // namespace Game
