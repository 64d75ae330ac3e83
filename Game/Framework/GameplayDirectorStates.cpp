// The gameplay director's state machine: the enter actions of each state, the run start and the
// per-frame work.
#include <cmath>
#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DarknessController.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Contraption/PowerUpDController.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelGoalsPanel.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/LevelNotice.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Contraption/SnapshotFlash.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Platform/Application.h"

namespace Game
{
using managed::Ref;
using namespace directortext;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

namespace
{
// Drives a level through its intro, building, running, pause, prompt and replay phases.
// SetGameState performs the enter actions of the new state and then announces it, while Update
// does the per-frame work and moves on when a phase ends. The player's design is kept throughout
// and hidden during a run; the run uses a clone, which EnterBuilding discards. Prompts are only
// flagged while entering a state and raised later by Update, so no state change is started from
// inside another's enter actions.
void Unpause()
{
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
}

// The run clock compares the first part of the design with the first part of its clone, so both
// lists need the same part at index 0.
Ref<PartBase> FirstPart(const Ref<Contraption>& contraption)
{
    if (!contraption || !contraption->parts || contraption->parts->get_Count() == 0)
        return nullptr;
    return contraption->parts->get_Item(0);
}
}  // namespace

// The enter actions run while gameState still holds the old state; the field changes and the event
// goes out only afterwards. Setting the current state again is not filtered out and repeats its
// enter actions.
void GameplayDirector::SetGameState(int32_t state)
{
    const int32_t previous = gameState;
    // The overview's goal panel belongs to the overview: it goes when the overview is left.
    if (previous == GameState::OverviewFromBuilding && state != previous)
        if (Ref<LevelGoalsPanel> panel = GoalPanel())
            panel->get_gameObject()->SetActive(false);
    switch (state)
    {
    case GameState::Building: EnterBuilding(previous); break;
    case GameState::IntroHold:
        introTimeScale = 1.0f;
        introElapsed = 0;
        ShowDesign(false);
        if (constructionUi)
            constructionUi->Show(false, true);
        break;
    case GameState::IntroPan:
        introElapsed = 0;
        ShowDesign(false);
        if (constructionUi)
            constructionUi->Show(false, true);
        ResetRespawnedObjects();
        break;
    case GameState::OverviewFromBuilding:
        ShowGoalPanel();
        if (constructionUi)
            constructionUi->Show(false, true);
        break;
    case GameState::OverviewFromRunning: TimeScaleControl::SetPaused(true); break;
    case GameState::Running: StartRun(); break;
    case GameState::ResumeRunning:
        Unpause();
        // Resuming is only a way in: the stored state and the event both say Running. Since
        // StartRun is not called, the run's contraption and its clock carry on where the pause
        // left them.
        state = GameState::Running;
        break;
    case GameState::PausedRunning:
        TimeScaleControl::SetPaused(true);
        if (videorecorder::GetVideoRecorder().IsRecording())
        {
            recordingPausedByGame = true;
            // The tags are written before the pause, with the run time reached so far.
            SetRecordingInfo();
            videorecorder::GetVideoRecorder().Pause();
        }
        break;
    case GameState::PausedBuilding: TimeScaleControl::SetPaused(true); break;
    case GameState::AutoBuildBlueprint: BeginAutoBuild(blueprintAsset); break;
    case GameState::AddingCollectedParts:
        Unpause();
        // A new list, so that the reward can work through it without changing the build screen's
        // own list. The index of -1 below stands before the first entry.
        rewardItems = managed::New<managed::List<Ref<CollectedPartEntry>>>();
        if (constructionUi)
            for (int32_t i = 0; i < constructionUi->collectedParts->get_Count(); ++i)
                rewardItems->Add(constructionUi->collectedParts->get_Item(i));
        rewardTimer = 0;
        rewardIndex = -1;
        break;
    case GameState::CameraSequence:
        TimeScaleControl::SetPaused(true);
        // False when the level cannot play the sequence; Update then ends the state by itself.
        m_SequenceOnCamera = StartCameraSequence();
        break;
    case GameState::AutoBuildSolution:
        if (solutionIndex >= 0 && solutionIndex < solutionAssets->get_Count())
            BeginAutoBuild(solutionAssets->get_Item(solutionIndex));
        if (AchievementReporter::get_IsInstantiated())
            AchievementReporter::get_Instance()->ReportProgress(Text(kSolutionAchievement), 100.0);
        break;
    default: break;
    }
    stateEnterTime = ZelvoEngine::Time::get_time();
    gameState = state;
    TypedEventHub<GameStateChange>::Send(GameStateChange(state, previous));
}

// The state changes first, so the run's contraption is already discarded when the notice appears.
void GameplayDirector::EndRunOutsideLevel()
{
    SetGameState(GameState::Building);
    LevelNotice::ShowInScene(LevelNotice::kLeftTheLevel);
}

// Also reached from the intro, from prompts and when switching slots, so the discard and the retry
// count depend on the state being left. Only Running and PausedRunning count as a finished
// attempt.
void GameplayDirector::EnterBuilding(int32_t previous)
{
    Unpause();
    StopRecordingForGame();
    if (previous == GameState::Running || previous == GameState::PausedRunning)
    {
        DiscardRunContraption();
        retryCount += 1;
        // The count is raised beforehand, so the prompts see the attempt that has just ended.
        RaiseRetryPrompts();
    }
    ResetResettableObjects();
    ResetRespawnedObjects();
    ShowDesign(true);
    if (constructionUi)
        constructionUi->Show(true, true);
    RestoreAfterReplay();
}

void GameplayDirector::StopRecordingForGame()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // A paused recording needs stopping as well, otherwise one paused with the game would stay
    // open after the run was given up.
    if ((recorder.IsSupported() && recorder.IsPaused()) || recorder.IsRecording())
    {
        recordingPausedByGame = false;
        // Must precede Stop for the tags to belong to this recording. The run time is still that
        // of the last run, as only StartRun sets it back.
        SetRecordingInfo();
        recorder.Stop();
    }
}

// Sets flags only; Update raises the prompts once the game is in Building.
void GameplayDirector::RaiseRetryPrompts()
{
    const Ref<String> level = LevelName();
    // Tested for equality, so only the third retry can bring up this prompt.
    if (retryCount == 3 && !sandboxMode && !promptUsed)
    {
        const int32_t shown = ProgressStore::GetInt(Text(kPromptCountKey), 0, ProgressStore::LocalStore, nullptr);
        const Ref<String> marker = Joined(kPromptMarkerPrefix, level);
        // The stored count allows the values 0, 1 and 2, which makes three showings in the whole
        // local store. The marker limits it to one per level, and a completed level gets none.
        if (shown <= 2 && !ProgressStore::IsLevelCompleted(level) &&
            ProgressStore::GetInt(marker, 0, ProgressStore::LocalStore, nullptr) == 0)
        {
            pendingPromptEvent = true;
            ProgressStore::SetIntCounter(Text(kPromptCountKey), shown + 1, ProgressStore::LocalStore);
            ProgressStore::SetInt(marker, 1, ProgressStore::LocalStore);
        }
    }
    // Tried on the retries 5, 10, 15 and so on until it has been raised once. If no rewarded video
    // is ready at the fifth, the tenth gets the next chance.
    if (!sandboxMode && retryCount % 5 == 0 && !powerUpPromptShown && AdPlacements::IsRewardedVideoReady())
    {
        powerUpPromptShown = true;
        pendingPowerUpPrompt = true;
    }
}

// Applies only when the level stored for the replay is the one loaded now and positions were
// remembered; otherwise the stored key is left as it is.
void GameplayDirector::RestoreAfterReplay()
{
    const Ref<String> replayed = ProgressStore::GetString(Text(kReplayKey), String::Empty(), ProgressStore::LocalStore, nullptr);
    const Ref<String> loaded = ZelvoEngine::Application::get_loadedLevelName();
    if (!replayed || !loaded || replayed->ToUtf8() != loaded->ToUtf8() || s_RememberedPositions.empty())
        return;
    auto zones = ZelvoEngine::Object::FindObjectsOfType<ColliderSetup>();
    for (int32_t i = 0; zones && i < zones->GetLength(); ++i)
    {
        Ref<ColliderSetup> zone = zones->Data()[i];
        const Vector3 at = zone->get_transform()->get_position();
        // Objects are matched by position, since the remembered data holds nothing else to tell
        // them by. Each axis may differ by less than 0.0001, which allows for rounding, and one
        // match is enough.
        for (const Vector3& remembered : s_RememberedPositions)
            if (std::fabs(at.x - remembered.x) < 1e-4f && std::fabs(at.y - remembered.y) < 1e-4f &&
                std::fabs(at.z - remembered.z) < 1e-4f)
            {
                zone->SetMode(1);
                break;
            }
    }
    // Cleared after use, so that the next return to building does not repeat the marking.
    ProgressStore::SetString(Text(kReplayKey), String::Empty(), ProgressStore::LocalStore);
}

void GameplayDirector::ShowDesign(bool visible)
{
    if (!designContraption)
        return;
    designContraption->SetHierarchyActive(visible);
    // A design on show is only being built or cloned; a kinematic body keeps physics from moving
    // it.
    if (visible)
        if (Ref<ZelvoEngine::Rigidbody> body = designContraption->get_gameObject()->GetComponent<ZelvoEngine::Rigidbody>())
            body->set_isKinematic(true);
}

// Looks the panel up through its parent's transform, as the panel itself may be switched off at
// the time. Null if the parent, the child or the component is absent.
Ref<LevelGoalsPanel> GameplayDirector::GoalPanel()
{
    Ref<GameObject> panelRoot = GameObject::Find(Text(kInterfacePanelName));
    Ref<ZelvoEngine::Transform> child = panelRoot ? panelRoot->get_transform()->Find(Text(kGoalPanelName)) : nullptr;
    return child ? child->get_gameObject()->GetComponent<LevelGoalsPanel>() : nullptr;
}

void GameplayDirector::ShowGoalPanel()
{
    Ref<LevelGoalsPanel> panel = GoalPanel();
    if (!panel)
    {
        ZelvoEngine::Debug::LogError(Text("The level has no goal panel to show in its overview."));
        return;
    }
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    Ref<ZelvoEngine::Object> icon;
    if (registry)
    {
        // The first match decides: a level that allows both parts gets icon A. Sandbox levels get
        // the default icon, and without a registry the icon stays null.
        if (!sandboxMode && GetPartAllowance(36) > 0)
            icon = registry->goalIconA;
        else if (!sandboxMode && GetPartAllowance(42) > 0)
            icon = registry->goalIconB;
        else
            icon = registry->goalIconDefault;
    }
    panel->set_GoalSet(icon);
    panel->set_Goals(challenges);
    // Shown once filled: the panel builds its rows when it starts.
    panel->get_gameObject()->SetActive(true);
}

// Turns the design into a running clone. The order matters: power-up A comes off the design before
// cloning, the other switches are cleared after it, and the clone is prepared before anything is
// applied to it.
void GameplayDirector::StartRun()
{
    Unpause();
    runTime = 0;
    partsAtGoal->Clear();
    runTimerStarted = false;
    Ref<PartBase> first = FirstPart(designContraption);
    // Taken from the design, as the clone does not exist yet. Without parts the position is the
    // zero vector, and the clock will not start.
    runStartPosition = first ? first->get_transform()->get_position() : Vector3();
    if (constructionUi)
        constructionUi->Show(false, false);
    if (!designContraption)
        return;

    bool powerUpACarried = false;
    if (Ref<PowerUpAComponent> powerUpA = designContraption->get_gameObject()->GetComponent<PowerUpAComponent>())
    {
        // Asked before Undo, while the power-up is still applied. If it has no effect on this
        // design, the player gets it back below; otherwise it is applied anew to the clone.
        powerUpACarried = powerUpA->ActsOn(designContraption);
        powerUpA->Undo();
        // At once, so that the run's clone does not copy it.
        ZelvoEngine::Object::DestroyImmediate(powerUpA.Get());
        if (!powerUpACarried)
            ProgressStore::AddConsumable3(1);
    }

    // A run may start from a state that hides the design (the intro, say): the run's copy is made
    // of the design as shown, so that its parts are awake.
    ShowDesign(true);
    runContraption = designContraption->Clone();
    ShowDesign(false);
    // Cleared only now, so that the clone is made from a design with the player's switches still
    // set, while the design itself returns from the run without them.
    designContraption->set_PowerUpBOn(false);
    // The controller is told before the flag that triggers it is cleared.
    if (designContraption->get_PowerUpDOn() && powerUpDController)
        powerUpDController->OnRunStarted();
    designContraption->set_PowerUpDOn(false);
    designContraption->ClearPowerUpC();
    if (!runContraption)
        return;

    runContraption->PrepareForRun();
    // The player's switch lives on the design. Before the state change is sent: the controller then
    // knows to switch the lights off after the run.
    if (darknessController && designContraption->get_CoreAttachmentOn())
        darknessController->ToggleLights();
    for (int32_t i = 0; i < runContraption->parts->get_Count(); ++i)
        if (Ref<PartBase> part = runContraption->parts->get_Item(i))
            part->OnCreatedForPlacement();
    if (powerUpACarried)
    {
        runContraption->MakeJointsUnbreakable();
        // The component left the design before cloning, so the clone needs one of its own.
        runContraption->get_gameObject()->AddComponent<PowerUpAComponent>()->ApplyTo(runContraption);
    }
    // Read from the clone because the design's switch is already cleared. Power-up C switched on
    // with an amount of 0 would do nothing, so one is returned to the stock.
    if (runContraption->get_PowerUpCOn() && runContraption->get_PowerUpCAmount() == 0)
    {
        ProgressStore::AddConsumable5(1);
        runContraption->ClearPowerUpC();
    }
    // The run's copy holds the design's layout: saving it saves the design of the current slot.
    runContraption->SaveLayout();
}

// The run's time as the results' clock shows it, so that the recording's line and tags tell it alike.
std::string GameplayDirector::RunTimeText() const { return LevelTimerDisplay::FormatClock(runTime)->ToUtf8(); }

// Called before each pause and stop in this file. The score tag is the stored best score for the
// level, 0 if none was saved, and not the result of this run.
void GameplayDirector::SetRecordingInfo()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    if (!recorder.IsSupported())
        return;
    Ref<LevelContext> context = LevelContext::get_Instance();
    const Ref<String> current = context ? context->GetCurrentLevelName() : ZelvoEngine::Application::get_loadedLevelName();
    const std::string levelName = current ? current->ToUtf8() : std::string();
    const int32_t best = ProgressStore::GetInt(Joined(LevelName(), kBestScoreSuffix), 0, ProgressStore::LocalStore, nullptr);
    recorder.SetMetadata(kRecorderLevelKey, levelName);
    recorder.SetMetadata(kRecorderTimeKey, RunTimeText());
    recorder.SetMetadata(kRecorderScoreKey, std::to_string(best));
}

// Writes the same level and time tags as SetRecordingInfo, but adds the stars from the result
// store instead of the best score.
void GameplayDirector::TagRecording()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    if (!recorder.IsSupported())
        return;
    Ref<LevelContext> context = LevelContext::get_Instance();
    const Ref<String> current = context ? context->GetCurrentLevelName() : ZelvoEngine::Application::get_loadedLevelName();
    recorder.SetMetadata(kRecorderLevelKey, current ? current->ToUtf8() : std::string());
    recorder.SetMetadata(kRecorderTimeKey, RunTimeText());
    recorder.SetMetadata(kRecorderStarsKey, std::to_string(LevelResultStore::Stars(LevelResultStore::LevelKey())));
}

// True means that OnCameraSequenceEnded will be called back by the camera. Callers must act on
// false, as no callback follows then.
bool GameplayDirector::StartCameraSequence()
{
    Ref<GameObject> holder = GameObject::Find(Text(kCameraSequenceObjectName));
    Ref<GameCameraController> camera = holder ? holder->GetComponent<GameCameraController>() : nullptr;
    if (!camera || !camera->sequenceEffect)
        return false;
    Ref<GameplayDirector> self(this);
    camera->StartSequence(managed::Delegate<void()>::FromMethod(self, &GameplayDirector::OnCameraSequenceEnded));
    return true;
}

// A level without a game camera has nothing to wait for.
bool GameplayDirector::IsCameraAtBuildView(float tolerance)
{
    Ref<GameCameraController> camera = SceneRefs::GetCameraController();
    return !camera || camera->IsAtBuildView(tolerance);
}

// Reached from the camera's callback or, without a camera, from Update. It goes through
// ResumeRunning, which lifts the pause set on entering the sequence and keeps the run going.
void GameplayDirector::OnCameraSequenceEnded()
{
    m_SequenceOnCamera = false;
    SetGameState(GameState::ResumeRunning);
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(Text(kCameraSequenceAchievement), 100.0);
}

void GameplayDirector::Update()
{
    const float frameTime = ZelvoEngine::Time::get_deltaTime();
    switch (gameState)
    {
    case GameState::IntroHold:
        // The scale stretches or shortens the hold without changing its limit: at a scale of 2, a
        // hold of 3 seconds is over after 1.5. A touch or click ends it at once.
        introElapsed += frameTime * introTimeScale;
        if (ZelvoEngine::Input::get_touchCount() > 0 || ZelvoEngine::Input::GetMouseButtonDown(0) ||
            introElapsed > introHoldDuration)
            SetGameState(GameState::IntroPan);
        break;
    case GameState::Running:
        // Time counts only once the first part has moved at least one unit from its start. A move
        // of 0.6 along x and 0.9 along y is about 1.08 and starts the clock; counting begins with
        // the following frame.
        if (runTimerStarted)
            runTime += frameTime;
        else if (Ref<PartBase> first = FirstPart(runContraption))
        {
            const Vector3 at = first->get_transform()->get_position();
            const float dx = at.x - runStartPosition.x, dy = at.y - runStartPosition.y, dz = at.z - runStartPosition.z;
            if (std::sqrt(dx * dx + dy * dy + dz * dz) >= 1.0f)
                runTimerStarted = true;
        }
        break;
    case GameState::AutoBuildBlueprint:
    case GameState::AutoBuildSolution: UpdateAutoBuild(); break;
    case GameState::AddingCollectedParts: UpdateCollectedPartsReward(); break;
    // Without a camera to play it the sequence ends with the next frame.
    case GameState::CameraSequence:
        if (!m_SequenceOnCamera)
            OnCameraSequenceEnded();
        break;
    default: break;
    }

    if (InputRouter::get_IsInstantiated())
        if (Ref<InputState> input = InputRouter::GetActiveInput(); input && input->down && input->pressOnObject)
            TypedEventHub<PartsActivatedByPlayer>::Send(PartsActivatedByPlayer());
    // The prompts wait for Building, so a flag raised during a state change is kept until that
    // change is complete.
    if (pendingPromptEvent && gameState == GameState::Building)
    {
        pendingPromptEvent = false;
        TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::OpenPrompt));
    }
    if (pendingPowerUpPrompt && gameState == GameState::Building)
    {
        pendingPowerUpPrompt = false;
        // Leaves Building, so the blueprint and solution checks below fail in this frame and their
        // flags wait for a later return.
        SetGameState(GameState::PowerUpPrompt);
    }
    if (pendingShowBlueprint)
    {
        // The flag stays set until the camera is within the tolerance of the build view, so the
        // blueprint does not open while the camera is still travelling.
        if (gameState == GameState::Building && IsCameraAtBuildView(0.1f))
        {
            pendingShowBlueprint = false;
            TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::ShowBlueprint));
        }
    }
    else if (pendingRevealSolutions && gameState == GameState::Building && IsCameraAtBuildView(0.1f))
    {
        pendingRevealSolutions = false;
        TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::RevealSolutions));
    }
    assetUnloadTimer += frameTime;
}
}  // namespace Game
