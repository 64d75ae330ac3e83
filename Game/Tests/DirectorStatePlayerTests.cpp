// The gameplay director's state machine, interface events, keys and listeners in the player, the
// gameplay-video recorder's calls, and a whole level run with the physics.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "Game/Contraption/DarknessController.h"
#include "Game/Contraption/DarknessMask.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Menus/CollectedPartEntry.h"
#include "Game/Menus/PartCountEntry.h"
#include "Game/Tests/LevelCompleteTestSupport.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Tests/StoredContraption.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/ControlButtonList.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "Runtime/Assets/ResourceManager.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Screen.h"

// Drives one gameplay director through its states in a headless player and checks what each change
// does to the design, the run, the stored progress and the interface. The base fixture builds a
// small level and leaves it in Building; a test then sends event codes or sets states directly,
// runs frames and reads the director's fields. A second fixture adds a camera, a card and a
// blueprint, so that timed sequences can be counted frame by frame. Event handlers, the progress
// store, the scene loader and the build override are reached through statics, so tests set the
// values they depend on and drop handlers that capture locals.
MANAGED_REGISTER(directortest::DirectorSceneLoader, Game::kGameImage, "", "DirectorSceneLoader")
{
    // The loader keeps its loads in a native container, which the tests read as pairs of scene
    // name and SceneKind value in the order of the calls.
    MANAGED_NATIVE_FIELD(loads);
}

using directortest::DirectorPlayerTest;
using Game::GameplayDirector;
using Game::GameState;
using Game::ProgressStore;
using Game::UiEvent;
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector3;
using GO = ZelvoEngine::GameObject;

namespace directorstatetests
{
// Gives the tests one common starting point. The recorded states are pairs of the new state first
// and the state before it second.
class DirectorStateTest : public DirectorPlayerTest
{
protected:
    // A built level in Building, with a design of one frame at (0, 0) and allowances for it.
    void BuildLevel(const std::string& directorFields = "")
    {
        // A fatal assertion in a helper leaves only that helper, so the wrapping macro is needed
        // at each level; without it the test would go on with a half-built scene.
        ASSERT_NO_FATAL_FAILURE(StartScene(directorFields));
        // Each pair is a part kind and its allowance, here three pieces of kind 5. It must come
        // before BuildSceneObjects, which makes the construction interface the part is placed
        // with.
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
        director->BuildSceneObjects();
        ASSERT_TRUE(director->get_ConstructionUi());
        director->LeaveIntro();
        ASSERT_EQ(director->get_GameState(), GameState::Building);
        director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 0, 0);
        // Recording starts last, so the changes made during setup are left out and index 0 is the
        // first change a test causes.
        RecordStates();
    }
    Ref<directortest::DirectorSceneLoader> AddSceneLoader()
    {
        Ref<directortest::DirectorSceneLoader> loader =
            GO::Create(S("Loader"))->AddComponent<directortest::DirectorSceneLoader>();
        // The static instance is set by hand, so that the director's scene changes end in this
        // recording loader.
        Game::SceneLoader::instance = loader;
        return loader;
    }
    int32_t State() const { return director->get_GameState(); }
};
}  // namespace directorstatetests

using directorstatetests::DirectorStateTest;

TEST_F(DirectorStateTest, InterfaceEventsFollowTheTransitionTableAndOnlyRunsCountRetries)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // One row of the transition table: the event code to send, then the state and the retry count
    // expected after it.
    struct Step
    {
        int32_t code;
        int32_t state;
        int32_t retries;
    };
    // The order of the rows matters, since each starts from the state the row before it left. A
    // retry counts when a run goes back to Building, whether from Running (BackToBuilding,
    // ToBuilding) or from PausedRunning (Restart). Pausing out of OverviewFromRunning lands in
    // PausedBuilding and then Building, and the count stays 0.
    const Step steps[] = {
        {UiEvent::Pause, GameState::PausedBuilding, 0},      {UiEvent::Resume, GameState::Building, 0},
        {UiEvent::ToggleOverview, GameState::OverviewFromBuilding, 0},
        {UiEvent::CloseOverview, GameState::Building, 0},    {UiEvent::Play, GameState::Running, 0},
        {UiEvent::Pause, GameState::PausedRunning, 0},       {UiEvent::Resume, GameState::Running, 0},
        {UiEvent::ToggleOverview, GameState::OverviewFromRunning, 0},
        {UiEvent::Pause, GameState::PausedBuilding, 0},      {UiEvent::Resume, GameState::Building, 0},
        {UiEvent::Play, GameState::Running, 0},              {UiEvent::BackToBuilding, GameState::Building, 1},
        {UiEvent::Play, GameState::Running, 1},              {UiEvent::Pause, GameState::PausedRunning, 1},
        {UiEvent::Restart, GameState::Building, 2},          {UiEvent::OpenPrompt, GameState::PromptOpen, 2},
        {UiEvent::ClosePrompt, GameState::Building, 2},      {UiEvent::StartRun, GameState::Running, 2},
        {UiEvent::ToBuilding, GameState::Building, 3},       {UiEvent::BuildHere, GameState::Building, 3},
        {UiEvent::PlayCameraSequence, GameState::CameraSequence, 3},
    };
    for (const Step& step : steps)
    {
        Send(step.code);
        EXPECT_EQ(State(), step.state) << "after code " << step.code;
        EXPECT_EQ(director->retryCount, step.retries) << "after code " << step.code;
    }
    // The size is asserted first because the next line indexes the vector directly.
    ASSERT_GE(states.size(), 7u);
    // Index 6 belongs to the seventh row: the six changes before it are pause, resume, overview,
    // close, play and pause. It shows that Resume is announced as Running, with PausedRunning as
    // the state before.
    EXPECT_EQ(states[6], std::make_pair(GameState::Running, GameState::PausedRunning)) << "Resume stores and announces 6";

    states.clear();
    // ResumeRunning is a request and not a state to rest in: the director turns it into Running
    // before it announces the change, with the table's last state, CameraSequence, as the previous
    // one.
    director->SetGameState(GameState::ResumeRunning);
    EXPECT_EQ(State(), GameState::Running);
    EXPECT_EQ(states.back(), std::make_pair(GameState::Running, GameState::CameraSequence));
    // The setter does no range check. These values are stored as given, negative ones and the
    // largest int included, and are announced together with the state before them.
    for (int32_t value : {15, 11, -3, INT_MAX})
    {
        const int32_t before = State();
        director->SetGameState(value);
        EXPECT_EQ(State(), value);
        EXPECT_EQ(states.back(), std::make_pair(value, before));
    }
    // The loop above left the state at INT_MAX, so a code that wrongly set one of the named states
    // would show in the single check after the loop.
    for (int32_t code : {INT_MIN, -1, 0, 5, 16, 22, 31, 43, 45, 1000, INT_MAX})
        Send(code);
    EXPECT_EQ(State(), INT_MAX) << "codes the director does not handle change nothing";
}

// Follows one run from start to restart. The design and the run are two objects: the design is
// hidden while its clone moves, and is shown again once the clone is gone.
TEST_F(DirectorStateTest, ARunClonesThePreparedDesignAndItsTimeStartsAfterOneUnitOfMovement)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Ref<Game::Contraption> design = director->get_DesignContraption();
    EXPECT_TRUE(design->get_gameObject()->get_activeSelf());
    // Placing a part does not yet fill the save slot; the check after Play shows that starting the
    // run does.
    EXPECT_FALSE(director->HasSavedContraption(0));
    Send(UiEvent::Play);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run);
    EXPECT_NE(run.Get(), design.Get());
    EXPECT_TRUE(run->IsRunning()) << "the clone was prepared for the run";
    EXPECT_FALSE(design->get_gameObject()->get_activeSelf()) << "the design is hidden";
    EXPECT_TRUE(director->HasSavedContraption(0)) << "the run start saves the design";
    EXPECT_FALSE(director->get_ConstructionUi()->gridRoot->get_gameObject()->get_activeSelf()) << "the grid is hidden";

    Ref<Game::PartBase> first = run->parts->get_Item(0);
    // A kinematic body is not moved by gravity or contacts, so the distance from the start is
    // exactly what the test sets.
    first->get_rigidbody()->set_isKinematic(true);
    const Vector3 start = director->runStartPosition;
    // The timer waits for one unit of distance from runStartPosition: 0.6 is short of it, while
    // the 1.5 set below is past it.
    first->get_transform()->set_position(Vector3(start.x + 0.6f, start.y, start.z));
    RunFrames(1);
    EXPECT_FALSE(director->get_RunTimerStarted());
    EXPECT_EQ(director->get_RunTime(), 0.0f);
    first->get_transform()->set_position(Vector3(start.x + 1.5f, start.y, start.z));
    RunFrames(1);
    EXPECT_TRUE(director->get_RunTimerStarted());
    EXPECT_EQ(director->get_RunTime(), 0.0f) << "the crossing frame adds nothing";
    // The frame that crosses the distance only starts the timer, so it takes one more frame before
    // the run time is above zero.
    RunFrames(1);
    EXPECT_GT(director->get_RunTime(), 0.0f);

    Send(UiEvent::Pause);
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    // The time is read after the pause and compared for exact equality, so even one frame's share
    // added while paused would fail.
    const float paused = director->get_RunTime();
    RunFrames(3);
    EXPECT_EQ(director->get_RunTime(), paused) << "the game clock stands still";
    Send(UiEvent::Resume);
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());

    Send(UiEvent::Restart);
    // One frame passes before the clone is checked. The variable still refers to it, but a Ref to
    // a destroyed object tests false.
    RunFrames(1);
    EXPECT_FALSE(run) << "the run's clone is gone";
    EXPECT_FALSE(director->get_Contraption());
    EXPECT_TRUE(design->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(director->get_ConstructionUi()->gridRoot->get_gameObject()->get_activeSelf()) << "the grid is shown";
}

TEST_F(DirectorStateTest, TheHelpPromptComesOnTheThirdRetryOncePerLevelInThreeLevelsAtMost)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // One trip from Running to Building is one retry. Setting the states directly counts the same
    // way as sending the events.
    auto retry = [&] {
        director->SetGameState(GameState::Running);
        director->SetGameState(GameState::Building);
    };
    retry();
    retry();
    EXPECT_FALSE(director->pendingPromptEvent);
    retry();
    EXPECT_TRUE(director->pendingPromptEvent) << "the third retry";
    // The third retry only sets the pending flag. The state changes in the next frame, so the
    // prompt does not open in the middle of the change to Building.
    RunFrames(1);
    EXPECT_EQ(State(), GameState::PromptOpen) << "the next frame opens the prompt";
    EXPECT_TRUE(director->promptUsed);
    // The count of prompts shown is kept in the progress store and not in the director, because it
    // limits the prompt across levels.
    EXPECT_EQ(ProgressStore::GetInt(S(GameplayDirector::kPromptCountKey), 0, ProgressStore::LocalStore, nullptr), 1);
    Send(UiEvent::ClosePrompt);
    EXPECT_EQ(State(), GameState::Building);

    // A fresh level count, the global count exhausted or the level completed: no prompt.
    for (int variant = 0; variant < 2; ++variant)
    {
        // The retry count, the used flag and the level's stored marker are all cleared, so that
        // only the variant's own condition can hold the prompt back: a global count of 3 in the
        // first pass, a completed level in the second.
        director->retryCount = 0;
        director->promptUsed = false;
        ProgressStore::SetInt(S(std::string(GameplayDirector::kPromptMarkerPrefix) + LevelName()), 0, ProgressStore::LocalStore);
        if (variant == 0)
            ProgressStore::SetInt(S(GameplayDirector::kPromptCountKey), 3, ProgressStore::LocalStore);
        else
        {
            // The global count goes back to 0 here; otherwise the 3 from the first pass would hide
            // whether completion alone blocks the prompt.
            ProgressStore::SetInt(S(GameplayDirector::kPromptCountKey), 0, ProgressStore::LocalStore);
            ProgressStore::MarkLevelCompleted(S(LevelName()));
        }
        for (int i = 0; i < 3; ++i)
            retry();
        EXPECT_FALSE(director->pendingPromptEvent) << variant;
    }

    // The power-up prompt needs its placement to be ready, so the state table is filled by hand.
    // The second variant left the retry count at 3, and two more retries bring it to 5, where this
    // prompt becomes pending.
    Game::AdPlacements::States = managed::New<Game::AdPlacements::StateTable>();
    Game::AdPlacements::States->set_Item(Game::AdPlacements::get_TimeOfferPlacement(), Game::AdPlacements::kReadyState);
    retry();
    retry();
    EXPECT_EQ(director->retryCount, 5);
    EXPECT_TRUE(director->pendingPowerUpPrompt);
    // As with the help prompt, the flag is turned into a state by the next frame.
    RunFrames(1);
    EXPECT_EQ(State(), GameState::PowerUpPrompt);
    director->SetGameState(GameState::Building);
    for (int i = 0; i < 5; ++i)
        retry();
    EXPECT_FALSE(director->pendingPowerUpPrompt) << "once per level";
}

TEST_F(DirectorStateTest, TheIntroHoldEndsOnATouchOrAfterItsHoldTime)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // A hold of 100 seconds cannot run out in the few frames below, so the touch alone must end
    // it.
    director->introHoldDuration = 100;
    director->SetGameState(GameState::IntroHold);
    EXPECT_FALSE(director->get_DesignContraption()->get_gameObject()->get_activeSelf());
    RunFrames(3);
    EXPECT_EQ(State(), GameState::IntroHold);
    Inject({gametest::Contact(1, 0, 50, 50)});
    RunFrames(2);
    EXPECT_EQ(State(), GameState::IntroPan);
    Inject({gametest::Contact(1, 3, 50, 50)});
    RunFrames(2);

    // At sixty frames a second, 0.05 s is three frames: after one frame the hold still stands, and
    // after five it has run out.
    director->introHoldDuration = 0.05f;
    director->SetGameState(GameState::IntroHold);
    RunFrames(1);
    EXPECT_EQ(State(), GameState::IntroHold);
    RunFrames(4);
    EXPECT_EQ(State(), GameState::IntroPan);
    // LeaveIntro also works from the middle of the pan; the pan does not have to finish first.
    director->LeaveIntro();
    EXPECT_EQ(State(), GameState::Building);
}

TEST_F(DirectorStateTest, SolutionsCycleAndARevealedLevelUsesNoToken)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // The first level of the first episode offers no solutions, as the end of this test checks, so
    // the level is moved to another episode before anything is revealed.
    m_Context->episodeIndex = 1;
    // The entries are null on purpose: the index needs only their number, and a solution without
    // parts keeps the auto-build down to the card's movement.
    director->solutionAssets->Add(nullptr);
    director->solutionAssets->Add(nullptr);
    // The solution panel holds text meshes, which the player here has none of: without the panel the
    // index wraps from the last solution.
    director->solutionIndex = 1;

    // With no token the index must stay at 1 as well. If this reveal had moved it to 0, the first
    // successful one below would show 1 and not 0.
    ProgressStore::SetConsumable1(0);
    Send(UiEvent::RevealSolutions);
    EXPECT_EQ(State(), GameState::Building) << "no token, nothing revealed";

    ProgressStore::SetConsumable1(2);
    std::vector<int32_t> tokenEvents;
    // The handler writes to a vector on this test's stack, so it has to be removed before the test
    // returns. Setting the handlers to null after the loop does that.
    Game::TypedEventHub<Game::SolutionTokenStockChanged>::AddListener(
        Game::TypedEventHub<Game::SolutionTokenStockChanged>::Handler::FromCallable(
            this, [&](Game::SolutionTokenStockChanged e) { tokenEvents.push_back(e.stock); }));
    std::string shown;
    for (int i = 0; i < 3; ++i)
    {
        // The state goes back to Building before each reveal, as the previous pass left it in
        // AutoBuildSolution. From index 1 with two solutions the passes give 0, 1 and 0. The first
        // pays one token, 2 to 1, and the others pay nothing.
        director->SetGameState(GameState::Building);
        Send(UiEvent::RevealSolutions);
        EXPECT_EQ(State(), GameState::AutoBuildSolution);
        shown += std::to_string(director->solutionIndex);
        EXPECT_EQ(director->fastAutoBuild, i > 0) << "the short durations from the second on";
    }
    Game::TypedEventHub<Game::SolutionTokenStockChanged>::handlers = nullptr;
    EXPECT_EQ(shown, "010") << "solutions 0, 1, 0";
    EXPECT_EQ(ProgressStore::GetConsumable1(), 1) << "only the first reveal used a token";
    EXPECT_EQ(tokenEvents, std::vector<int32_t>{1});
    RunFrames(1);
    EXPECT_EQ(State(), GameState::AutoBuildSolution) << "the auto-build plays";
    // A fast pass takes 0.2 s in and 0.2 s out, about 24 frames plus a few for the phase changes,
    // so 40 are enough. At normal speed the same pass would need about 1.7 s, or 102 frames, and
    // the check would fail.
    RunFrames(40);
    EXPECT_EQ(State(), GameState::Building) << "an empty solution, fast: the card slides in and out";

    // Three separate conditions take the solutions away. Sandbox mode is switched off again before
    // the next one is tried, so that it cannot hide the result.
    director->sandboxMode = true;
    EXPECT_FALSE(director->get_HasSolutions());
    director->sandboxMode = false;
    m_Context->episodeIndex = 0;
    m_Context->levelPosition = 0;
    EXPECT_FALSE(director->get_HasSolutions()) << "the first level of the first episode";
    m_Context->episodeIndex = -1;
    EXPECT_FALSE(director->get_HasSolutions());
}

// A power-up is paid for only when it is really applied. The cases take the reasons against it one
// at a time: already on, empty stock, not allowed by the level, and no controller present.
TEST_F(DirectorStateTest, PowerUpsUseOneFromTheirStockOnceAndRestartUnloadsAfterTenMinutes)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    ProgressStore::SetConsumable4(2);
    std::vector<int32_t> events;
    Game::TypedEventHub<Game::PowerUpBStockChanged>::AddListener(Game::TypedEventHub<Game::PowerUpBStockChanged>::Handler::FromCallable(
        this, [&](Game::PowerUpBStockChanged e) { events.push_back(e.stock); }));
    // The first use lowers the stock from 2 to 1 and announces it; the second finds the design
    // already powered, so it neither pays nor sends an event.
    Send(UiEvent::UsePowerUpB);
    Send(UiEvent::UsePowerUpB);
    // The handler refers to a local vector, so it is dropped as soon as the events have been sent.
    Game::TypedEventHub<Game::PowerUpBStockChanged>::handlers = nullptr;
    EXPECT_EQ(ProgressStore::GetConsumable4(), 1) << "the second finds it applied";
    EXPECT_EQ(events, std::vector<int32_t>{1});
    EXPECT_TRUE(director->get_DesignContraption()->get_PowerUpBOn());

    // With an empty stock the component must not be added to the design either, so the check looks
    // at the object and not at the count.
    ProgressStore::SetConsumable3(0);
    Send(UiEvent::UsePowerUpA);
    EXPECT_FALSE(director->get_DesignContraption()->get_gameObject()->GetComponent<Game::PowerUpAComponent>());
    director->powerUpCEnabled = false;
    ProgressStore::SetConsumable5(3);
    Send(UiEvent::UsePowerUpC);
    EXPECT_EQ(ProgressStore::GetConsumable5(), 3) << "the level does not allow it";
    // The stock is filled and the level allows this one, which leaves the missing controller as
    // the only reason for the count to stay at 3.
    ProgressStore::SetConsumable2(3);
    director->powerUpDEnabled = true;
    Send(UiEvent::UsePowerUpD);
    EXPECT_EQ(ProgressStore::GetConsumable2(), 3) << "no power-up D controller in this level";

    // The limit is 600 seconds. At 599 a restart leaves the timer running, so it stays above 598;
    // at 601 the restart sets it back to exactly 0.
    director->assetUnloadTimer = 599;
    Send(UiEvent::Restart);
    EXPECT_GT(director->assetUnloadTimer, 598.0f);
    director->assetUnloadTimer = 601;
    Send(UiEvent::Restart);
    EXPECT_EQ(director->assetUnloadTimer, 0.0f);
}

// Sends four ways of leaving the level in a row. The events after the first still reach the same
// director, since the loader here records the requests.
TEST_F(DirectorStateTest, LeavingTheLevelReachesTheSceneLoaderThroughTheLevelContext)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Ref<directortest::DirectorSceneLoader> loader = AddSceneLoader();
    Send(UiEvent::ToMenu);
    m_Context->returnScene = S("EpisodeTwoLevels");
    Send(UiEvent::ExitLevel);
    m_Context->returnScene = String::Empty();
    Send(UiEvent::ExitLevel);
    Send(UiEvent::ReplayLevel);
    // One load is expected per event, in the order sent: the menu, the two exits, then the replay.
    // The size is asserted before the entries are indexed.
    ASSERT_EQ(loader->loads.size(), 4u);
    EXPECT_EQ(loader->loads[0].second, static_cast<int32_t>(Game::SceneKind::EpisodeSelection));
    EXPECT_EQ(loader->loads[1], std::make_pair(std::string("EpisodeTwoLevels"), static_cast<int32_t>(Game::SceneKind::LevelSelection)));
    EXPECT_EQ(loader->loads[2].first, ZelvoEngine::Application::get_loadedLevelName()->ToUtf8())
        << "without a return scene, a level that is its build's first scene starts over";
    EXPECT_EQ(loader->loads[3].first, ZelvoEngine::Application::get_loadedLevelName()->ToUtf8()) << "a replay reloads the scene";

}

// Checks both ways of finding the next level: by position in an episode's list, and by name among
// the extra levels.
TEST_F(DirectorStateTest, NextLevelCountsAStartAndLoadsTheFollowingEpisodeOrExtraLevel)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Ref<directortest::DirectorSceneLoader> loader = AddSceneLoader();
    Ref<Game::LevelList> episode = AddEpisode("e", 20);
    m_Context->episodeLevels = managed::New<managed::List<Ref<Game::LevelInfo>>>();
    // The context gets a list of its own filled from the episode's content, and the director steps
    // through that list by position.
    m_Context->episodeLevels->AddRange(episode->content);
    m_Context->levelSource = static_cast<int32_t>(Game::LevelSource::EpisodeLevel);
    // Position 13 is chosen because the level after it is a bonus level, so a plain step by one
    // would give the wrong answer.
    m_Context->levelPosition = 13;
    ProgressStore::MarkLevelCompleted(S("e13"));
    const int32_t startsBefore = m_Context->levelStartCount;

    Send(UiEvent::NextLevel);
    const std::pair<std::string, int32_t> gameplay("Gameplay", static_cast<int32_t>(Game::SceneKind::Level));
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_EQ(loader->loads[0], gameplay);
    EXPECT_EQ(m_Context->get_LevelPosition(), 15) << "14 is the group's bonus level: it is skipped";
    EXPECT_EQ(m_Context->levelName->ToUtf8(), "e15");
    // The step from 13 to 15 counts one start: the skipped level adds none.
    EXPECT_EQ(m_Context->levelStartCount, startsBefore + 1);

    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-1")));
    m_Data->extraLevels->Add(managed::New<Game::LevelInfo>(S("x-2")));
    // Switching the source makes the director ignore the episode position. It looks up the current
    // name, x-1, and goes on to the entry after it, x-2.
    m_Context->levelSource = static_cast<int32_t>(Game::LevelSource::ExtraLevel);
    m_Context->extraLevelName = S("x-1");
    Send(UiEvent::NextLevel);
    ASSERT_EQ(loader->loads.size(), 2u);
    EXPECT_EQ(loader->loads[1], gameplay);
    EXPECT_EQ(m_Context->extraLevelName->ToUtf8(), "x-2");
    EXPECT_EQ(m_Context->levelStartCount, startsBefore + 2);
}

TEST_F(DirectorStateTest, ClosingThePromptAfterTheGoalShowsTheLevelCompleteScreenAgain)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Ref<GO> interfacePanel = GO::Create(S(GameplayDirector::kInterfacePanelName));
    // The screen is built under the interface panel with the director's own name constants, so
    // that the scene has the panel the director expects.
    Ref<Game::LevelCompleteScreen> screen = levelcompletetest::MakeScreen(interfacePanel, GameplayDirector::kLevelCompletePanelName);
    Ref<GO> panelObject = screen->get_gameObject();

    // Before the goal, closing goes back to the state the prompt was opened from, screen untouched.
    Send(UiEvent::OpenPrompt);
    Send(UiEvent::ClosePrompt);
    EXPECT_EQ(State(), GameState::Building);
    EXPECT_FALSE(panelObject->get_activeSelf());

    // The goal is set by hand, so no run has to be played to reach the finished condition that
    // ClosePrompt looks at.
    director->goalReached = true;
    director->finishTime = 12.5f;
    // The screen is active for one frame and then hidden, so that showing it again below is a
    // second showing and not its first start.
    panelObject->SetActive(true);
    RunFrames(1);
    panelObject->SetActive(false);
    Send(UiEvent::OpenPrompt);
    // Cleared so that the last recorded pair comes from closing the prompt and not from opening
    // it.
    states.clear();
    Send(UiEvent::ClosePrompt);
    EXPECT_EQ(State(), GameState::LevelComplete) << "not the state the prompt was opened from";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), std::make_pair(GameState::LevelComplete, GameState::PromptOpen));
    EXPECT_TRUE(panelObject->get_activeSelf());
    RunFrames(1);
    Ref<GO> badge = levelcompletetest::ChildOf(screen, "StarBadge/BadgeBase");
    EXPECT_TRUE(badge->get_renderer()->get_enabled()) << "the screen shows its star badge again at once";
}

// The director tries horizontal offsets from the run's part and counts the free cells at each. The
// design and the construction interface are then moved together to the best place.
TEST_F(DirectorStateTest, BuildHereMovesTheBuildAreaToTheLowestOffsetWithTheMostFreeCells)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    Send(UiEvent::Play);
    Ref<Game::PartBase> first = director->get_Contraption()->parts->get_Item(0);
    // The part is held in the air by hand, because both the offset and the base height are worked
    // out from where it is.
    first->get_rigidbody()->set_isKinematic(true);
    first->get_transform()->set_position(Vector3(10, 8, 0));
    const int32_t groundLayer = ZelvoEngine::LayerMask::NameToLayer(S(Game::kGroundLayer));
    Ref<GO> floor = GO::Create(S("Floor"));
    // Floor and wall both get the ground layer; it is how the director tells ground apart from
    // other colliders.
    floor->set_layer(groundLayer);
    floor->get_transform()->set_position(Vector3(10, 3, 0));
    // At 60 wide around x = 10 the floor reaches from -20 to 40, so there is ground below the part
    // and well to both sides of it.
    floor->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(60, 1, 4));
    RunFrames(1);
    Send(UiEvent::BuildHere);
    EXPECT_EQ(State(), GameState::Building);
    // The floor's top is 4.5 below the part: the base height is 8 - 4.5 + 1.1.
    Vector3 at = director->get_DesignContraption()->get_transform()->get_position();
    EXPECT_FLOAT_EQ(at.x, 10) << "every offset is free: offset 0 wins with its extra point";
    EXPECT_NEAR(at.y, 4.6f, 1e-4f);
    EXPECT_FLOAT_EQ(director->get_ConstructionUi()->get_transform()->get_position().x, 10);

    // A wall over every cell left of x = 9.1: larger offsets keep more cells free.
    Ref<GO> wall = GO::Create(S("Wall"));
    // The wall spans x from -0.9 to 9.1 and y from 3 to 9, so it covers the height of the build
    // area and takes cells only on its left side.
    wall->set_layer(groundLayer);
    wall->get_transform()->set_position(Vector3(4.1f, 6, 0));
    wall->AddComponent<ZelvoEngine::BoxCollider>()->set_size(Vector3(10, 6, 4));
    Send(UiEvent::Play);
    // The second Play makes a new clone, so the part has to be fetched again; the earlier
    // reference belongs to the first run.
    first = director->get_Contraption()->parts->get_Item(0);
    first->get_rigidbody()->set_isKinematic(true);
    first->get_transform()->set_position(Vector3(10, 8, 0));
    RunFrames(1);
    Send(UiEvent::BuildHere);
    at = director->get_DesignContraption()->get_transform()->get_position();
    // The offset counts from the part's x: 10 + 2 = 12. The extra point for offset 0 no longer
    // helps, because the cells lost to the wall weigh more.
    EXPECT_FLOAT_EQ(at.x, 12) << "offset 2 keeps the most cells free";
}

TEST_F(DirectorStateTest, ListenersRegisterOnceAndTheKeysActByStateAndBuild)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // The handler field is null when nobody listens, so null is counted as zero and not
    // dereferenced.
    auto count = [](const auto& handlers) { return handlers ? handlers->GetInvocationCount() : 0; };
    const int32_t uiListeners = count(Game::TypedEventHub<UiEvent>::handlers);
    // The count of interface listeners is compared with its earlier value and not with a fixed
    // number, since others may listen to the same event.
    director->set_enabled(false);
    EXPECT_EQ(count(Game::TypedEventHub<UiEvent>::handlers), uiListeners - 1);
    EXPECT_EQ(count(Game::UiEventHub::buttonListeners), 0);
    director->set_enabled(true);
    EXPECT_EQ(count(Game::TypedEventHub<UiEvent>::handlers), uiListeners);
    EXPECT_EQ(count(Game::TypedEventHub<Game::PartControlEvent>::handlers), 1);
    EXPECT_EQ(count(Game::TypedEventHub<Game::CollectiblePicked>::handlers), 1);
    EXPECT_EQ(count(Game::UiEventHub::buttonListeners), 0) << "the key listener is not added again";
    // The key listener is missing after the director was disabled and enabled, so the test adds it
    // by hand; without it the dispatch below would reach nobody.
    Game::UiEventHub::AddButtonListener(
        Game::UiEventHub::KeyHandler::FromMethod(director, &GameplayDirector::OnKeyPressed));

    struct BackCase
    {
        int32_t from, to;
    };
    // Each row gives a state and where the back key leads from it. The last three lead to
    // themselves: neither the intro states nor the level-complete screen react to the key.
    for (BackCase c : {BackCase{GameState::Building, GameState::PausedBuilding}, {GameState::Running, GameState::PausedRunning},
                       {GameState::OverviewFromBuilding, GameState::Building}, {GameState::PausedRunning, GameState::Running},
                       {GameState::PausedBuilding, GameState::Building}, {GameState::IntroHold, GameState::IntroHold},
                       {GameState::IntroPan, GameState::IntroPan}, {GameState::LevelComplete, GameState::LevelComplete}})
    {
        // The field is written directly, so that a row starts in its state without the side
        // effects of a real change, such as a counted retry or a prepared run.
        director->gameState = c.from;
        Game::UiEventHub::Dispatch(Game::UiEventHub::buttonListeners, GameplayDirector::kBackKey);
        EXPECT_EQ(State(), c.to) << "back key in " << c.from;
    }
    director->gameState = GameState::Building;
    // The loop wrote states by hand, so the saved state is set as well, to give the prompt a known
    // state to go back to.
    director->savedState = GameState::Building;
    Send(UiEvent::OpenPrompt);
    director->OnKeyPressed(GameplayDirector::kBackKey);
    EXPECT_EQ(State(), GameState::Building) << "the back key closes the prompt";

    // Without the panel the back key would turn Building into PausedBuilding, as in the table
    // above, so an unchanged state shows that the key was held back.
    Ref<Game::ModalPanel> modal = GO::Create(S("Modal"))->AddComponent<Game::ModalPanel>();
    modal->SetShowing(true);
    director->OnKeyPressed(GameplayDirector::kBackKey);
    EXPECT_EQ(State(), GameState::Building) << "not while a modal panel shows";

    // The override stands in for the kind of build: 0 acts as a release build, 1 as a debug build
    // in which key 13 starts or restarts a run.
    Game::DebugUtil::buildOverride = 0;
    for (int32_t key : {13, 100, 49, 51, 53})
        director->OnKeyPressed(key);
    EXPECT_EQ(State(), GameState::Building) << "no debug keys in a release build";
    Game::DebugUtil::buildOverride = 1;
    director->OnKeyPressed(13);
    EXPECT_EQ(State(), GameState::Running);

    Ref<GO> holder = GO::Create(S(GameplayDirector::kControlButtonListName));
    Ref<Game::ControlButtonList> list = holder->AddComponent<Game::ControlButtonList>();
    for (int i = 1; i <= 4; ++i)
    {
        Ref<GO> entry = GO::Create(S("Button" + std::to_string(i)));
        // Entry 3 has its renderer off, so entries 1, 2 and 4 are the visible ones and the third
        // of them sits at list index 3.
        entry->AddComponent<ZelvoEngine::MeshRenderer>()->set_enabled(i != 3);
        list->entries->Add(entry->AddComponent<Game::ControlButton>());
    }
    // Keys 49 to 53 pick the first to fifth visible entry, so 51 picks the third. Hidden entries
    // are passed over in the count.
    director->OnKeyPressed(51);
    EXPECT_EQ(list->entries->get_Item(3)->pressCount, 1) << "the third visible entry is entry 4";
    EXPECT_EQ(list->entries->get_Item(2)->pressCount, 0);
    // Key 53 asks for a fifth visible entry and only three show, so the press counts stay as key
    // 51 left them.
    director->OnKeyPressed(53);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->entries->get_Item(i)->pressCount, i == 3 ? 1 : 0) << "fewer than five show";
    // 48 and 54 lie just outside the range of entry keys, and 99 and 101 on either side of key
    // 100, so a range check that is off by one would show here.
    for (int32_t key : {INT_MIN, -27, 0, 48, 54, 99, 101, INT_MAX})
        director->OnKeyPressed(key);
    EXPECT_EQ(State(), GameState::Running);
    director->OnKeyPressed(13);
    EXPECT_EQ(State(), GameState::Building) << "key 13 restarts a run";

    director->sandboxMode = true;
    Ref<Game::CollectedPartEntry> collected = managed::New<Game::CollectedPartEntry>();
    // Leaving the intro goes to the collecting sequence only when sandbox mode is on and there is
    // something collected. The second call keeps the entry but turns the mode off, and lands in
    // Building.
    director->get_ConstructionUi()->collectedParts->Add(collected);
    director->LeaveIntro();
    EXPECT_EQ(State(), GameState::AddingCollectedParts);
    director->sandboxMode = false;
    director->LeaveIntro();
    EXPECT_EQ(State(), GameState::Building);
}

namespace directorstatetests
{
// A level with frames and a core in its tray, an interface camera of orthographic size 5 at
// (0, 0, -10), the blueprint card, and a blueprint of a core between two frames (the core first).
class DirectorSequenceStepsTest : public DirectorStateTest
{
protected:
    // In a unit the first value is the grid column and the third the part kind. The defaults list
    // the core at column 0, then frames at -1 and 1; the auto-build swaps the core with the last
    // unit, which gives the placing order 1, -1, 0.
    void BuildTimedLevel(const std::vector<std::array<int32_t, 5>>& units = {{{0, 0, 10, 0, 0}, {-1, 0, 5, 0, 0}, {1, 0, 5, 0, 0}}})
    {
        const std::string camera = R"(,{"name": "Interface Camera", "fields": {"m_Tag": )" +
                                   std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
                                   R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
            {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5, "near clip plane": 0.3,
             "far clip plane": 1000}}]})";
        const std::string card = std::string(R"(,{"name": ")") + GameplayDirector::kBlueprintCardName + R"("})";
        const std::string plan = R"({"class": "TextAsset", "id": "plan", "fields": {"m_Name": "Plan", "m_Script": )" +
                                 gametest::StoredContraptionJson(units) + "}}";
        ASSERT_NO_FATAL_FAILURE(StartScene(R"("blueprintAsset": {"ref": "plan"})", camera + card, {}, plan));
        // Three frames and one core: the blueprint uses two frames, so one is left in the tray and
        // the core's stock goes down to zero.
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}, {10, 1}}));
        director->BuildSceneObjects();
        ui = director->get_ConstructionUi();
        ASSERT_TRUE(ui);
        director->LeaveIntro();
        ASSERT_EQ(State(), GameState::Building);
        Game::TypedEventHub<Game::PartStockChanged>::AddListener(Game::TypedEventHub<Game::PartStockChanged>::Handler::FromCallable(
            this, [this](Game::PartStockChanged e) { stockEvents.emplace_back(e.partKind, e.remaining); }));
        aspect = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());
    }
    // The card is looked up by name and used without a check, so this may be called only after
    // BuildTimedLevel has put it in the scene.
    Vector3 CardAt() { return GO::Find(S(GameplayDirector::kBlueprintCardName))->get_transform()->get_position(); }
    Ref<Game::PartCountEntry> Stock(int32_t kind) { return ui->FindStock(kind); }
    int32_t DesignParts() { return director->get_DesignContraption()->parts->get_Count(); }
    void CheckAutoBuild(const struct AutoBuildTiming& timing);

    Ref<Game::BuildScreenController> ui;
    // Pairs of part kind and remaining stock, in the order the tray announced them.
    std::vector<std::pair<int32_t, int32_t>> stockEvents;
    // Screen width divided by height. Multiplied by the camera's orthographic size it gives half
    // the visible width, which places the right border of the view.
    float aspect = 1;
};

// Frames of a sixtieth: normal, the card is in after 0.7 s and the phase ends after 1.0 s; each part
// flies 0.2 s after a wait of 0.2 s (none before the first: the phase's time goes on); the card
// leaves in 0.7 s. Fast: 0.2 s, parts of 0.03 s + 0.03 s, 0.2 s.
struct AutoBuildTiming
{
    bool fast;
    int cardIn;     // frames to the card's arrival
    int firstPart;  // frames to the first placement
    int gap;        // frames between placements
    int total;      // frames to Building
};

// Runs the sequence one frame at a time and notes the frame in which something first changes, then
// compares those frames with the timing. The small tolerances absorb the rounding of seconds to
// whole frames.
void DirectorSequenceStepsTest::CheckAutoBuild(const AutoBuildTiming& timing)
{
    {
        ASSERT_NO_FATAL_FAILURE(BuildTimedLevel());
        // A part is placed first so that the design is not empty. Entering the auto-build must
        // clear it and return the piece; otherwise it would block stock and add to the parts
        // counted below.
        director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 0, 1);
        director->fastAutoBuild = timing.fast;
        director->SetGameState(GameState::AutoBuildBlueprint);
        EXPECT_EQ(DesignParts(), 0) << "the design went back into the tray";
        EXPECT_EQ(Stock(5)->usedCount, 0);
        // Placing and returning that part may have changed the stock too, so the events are
        // cleared and only the sequence's own are compared.
        stockEvents.clear();

        // Cells are centred on whole coordinates, so half a cell beyond the last column and half a
        // cell below row 0 is the grid's lower right corner.
        const Vector3 edge = ui->GridToInterface(static_cast<float>(director->get_GridMaxX()) + 0.5f, -0.5f, 0);
        // The camera looks at x = 0, so the right border of the view is at 5 * aspect. The card
        // rests 2.5 beyond it, at the height of the grid's corner.
        const Vector3 off(5 * aspect + 2.5f, edge.y, edge.z);
        std::vector<int> placedAt;
        int frame = 0;
        int cardInAt = -1;
        // The limit of 400 frames turns a sequence that never ends into a failed check and not a
        // test that hangs.
        while (State() == GameState::AutoBuildBlueprint && frame < 400)
        {
            const int before = DesignParts();
            RunFrames(1);
            ++frame;
            if (DesignParts() > before)
                placedAt.push_back(frame);
            // Only the first frame at the corner is kept, because the card stays there while the
            // parts are placed.
            if (cardInAt < 0 && (CardAt() - edge).get_magnitude() < 1e-3f)
                cardInAt = frame;
        }
        EXPECT_NEAR(cardInAt, timing.cardIn, 1) << "the card reaches the grid's lower right corner";
        ASSERT_EQ(placedAt.size(), 3u);
        EXPECT_NEAR(placedAt[0], timing.firstPart, 2);
        EXPECT_NEAR(placedAt[1] - placedAt[0], timing.gap, 1);
        EXPECT_NEAR(placedAt[2] - placedAt[1], timing.gap, 1);
        EXPECT_NEAR(frame, timing.total, 3) << "then Building";
        EXPECT_EQ(State(), GameState::Building);
        EXPECT_LT((CardAt() - off).get_magnitude(), 0.05f) << "the card is past the right border";

        Ref<Game::Contraption::PartList> parts = director->get_DesignContraption()->parts;
        const int32_t kinds[] = {5, 5, 10};
        const int32_t xs[] = {1, -1, 0};
        for (int32_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(parts->get_Item(i)->kind, kinds[i]) << "the core swapped with the last unit";
            EXPECT_EQ(parts->get_Item(i)->gridX, xs[i]);
        }
        // The frames go from 3 to 2 to 1 and the core from 1 to 0. An event for a part still in
        // flight or a double count would change this list.
        EXPECT_EQ(stockEvents, (std::vector<std::pair<int32_t, int32_t>>{{5, 2}, {5, 1}, {10, 0}})) << "one event per part taken";
        EXPECT_FALSE(GO::Find(S(GameplayDirector::kFlyingIconName))) << "no icon left flying";
    }
}

TEST_F(DirectorSequenceStepsTest, TheAutoBuildSlidesTheCardInFliesEachPartToItsCellWithTheCoreLastAndSlidesOut)
{
    // At 60 frames a second 0.7 s is 42 frames. The first part lands at 61 + 1 + 12 = 74: the
    // phase of one second, the change of phase and a flight of 0.2 s. Later parts take 24, wait
    // and flight together, and the last wait and the card's way out bring the total to 177.
    CheckAutoBuild({false, 42, 61 + 1 + 12, 24, 61 + 1 + 12 + 2 * 24 + 12 + 43});
}

TEST_F(DirectorSequenceStepsTest, TheFastAutoBuildTakesAFifthOfASecondInAndOutAndSixHundredthsAPart)
{
    // Here 0.2 s is 12 frames and 0.03 s rounds up to 2. The first part lands at frame 16, the
    // others follow 4 apart, and the whole sequence takes 39.
    CheckAutoBuild({true, 12, 13 + 1 + 2, 4, 13 + 1 + 2 + 2 * 4 + 2 + 13});
}

TEST_F(DirectorSequenceStepsTest, AUnitWhoseKindTheTrayDoesNotOfferIsPassedOver)
{
    // The core swaps with the last unit, so the unknown kind comes first.
    ASSERT_NO_FATAL_FAILURE(BuildTimedLevel({{{0, 0, 10, 0, 0}, {1, 0, 5, 0, 0}, {2, 0, 99, 0, 0}}}));
    director->fastAutoBuild = true;
    director->SetGameState(GameState::AutoBuildBlueprint);
    int frames = 0;
    // The loop is bounded, because a unit that cannot be placed could otherwise leave the sequence
    // waiting for it for ever.
    while (State() == GameState::AutoBuildBlueprint && frames < 200)
    {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(State(), GameState::Building) << "the sequence ends";
    Ref<Game::Contraption::PartList> parts = director->get_DesignContraption()->parts;
    // After the swap the order is kind 99, frame, core. The first is dropped without leaving a
    // gap, so the frame is at index 0 and the core at index 1.
    ASSERT_EQ(parts->get_Count(), 2);
    EXPECT_EQ(parts->get_Item(0)->kind, 5);
    EXPECT_EQ(parts->get_Item(1)->kind, 10);
}

TEST_F(DirectorSequenceStepsTest, TheRewardWaitsThenFliesEachCollectedKindIntoItsStockOneAndAQuarterSecondsApart)
{
    ASSERT_NO_FATAL_FAILURE(BuildTimedLevel());
    // Two kinds but three pieces, which lets the test tell a step per kind from a step per piece.
    for (const auto& [kind, count] : {std::pair{5, 2}, std::pair{10, 1}})
    {
        Ref<Game::CollectedPartEntry> item = managed::New<Game::CollectedPartEntry>();
        item->prefab = m_Data->GetPartPrefab(kind);
        item->count = count;
        ui->collectedParts->Add(item);
    }
    director->SetGameState(GameState::AddingCollectedParts);
    RunFrames(1);
    Ref<GO> box = GO::Find(S(GameplayDirector::kRewardBoxName));
    ASSERT_TRUE(box) << "the reward box in the middle of the interface camera";
    // The camera is at z = -10, so the box lies two units in front of it. The icon checked below
    // is at -9, nearer to the camera, and is drawn in front of the box.
    EXPECT_LT((box->get_transform()->get_position() - Vector3(0, 0, -8)).get_magnitude(), 1e-4f);
    // The box is scaled by the camera's orthographic size, 0.15 * 5 = 0.75, so that it takes the
    // same share of the view at another size.
    EXPECT_NEAR(box->get_transform()->get_localScale().x, 0.15f * 5, 1e-5f);

    // 0.6 s before the first icon, then 1.25 s per item, of which 0.75 s in the middle.
    std::vector<int> grownAt;
    int iconAt = -1;
    // Counting starts at 1 because one frame has already run to make the box.
    int frame = 1;
    // The allowances before the reward are kept, so that the checks at the end compare the growth
    // and not fixed totals.
    const int32_t frames0 = Stock(5)->allowedCount, cores0 = Stock(10)->allowedCount;
    while (State() == GameState::AddingCollectedParts && frame < 400)
    {
        const int32_t before = Stock(5)->allowedCount + Stock(10)->allowedCount;
        RunFrames(1);
        ++frame;
        if (iconAt < 0 && GO::Find(S(GameplayDirector::kFlyingIconName)))
        {
            iconAt = frame;
            EXPECT_LT((GO::Find(S(GameplayDirector::kFlyingIconName))->get_transform()->get_position() - Vector3(0, 0, -9))
                          .get_magnitude(),
                      1e-4f)
                << "the icon starts in the middle";
        }
        if (Stock(5)->allowedCount + Stock(10)->allowedCount > before)
            grownAt.push_back(frame);
    }
    // The wait of 0.6 s is 36 frames, and the icon shows in the next one.
    EXPECT_NEAR(iconAt, 37, 1);
    // Two growths for three pieces: the whole count of a kind is added at once when its icon
    // arrives.
    ASSERT_EQ(grownAt.size(), 2u);
    // One item takes 1.25 s, or 75 frames, so the stocks grow near frames 112 and 187.
    EXPECT_NEAR(grownAt[0], 37 + 75, 2);
    EXPECT_NEAR(grownAt[1] - grownAt[0], 75, 1);
    EXPECT_EQ(Stock(5)->allowedCount, frames0 + 2);
    EXPECT_EQ(Stock(10)->allowedCount, cores0 + 1);
    EXPECT_EQ(State(), GameState::Building) << "after the last item";
    // The state goes to Building in the same frame as the last growth; the sequence has no wait
    // after the final item.
    EXPECT_EQ(frame, grownAt[1]);
    // The box outlives the sequence by 60 frames: it is still there after 30 and gone after 65.
    RunFrames(30);
    EXPECT_TRUE(box) << "the box stays a second after the last item";
    RunFrames(35);
    EXPECT_FALSE(box);
}
}  // namespace directorstatetests

using directorstatetests::DirectorSequenceStepsTest;

// The recording toggle's setting (ProgressStore::SetVideoRecordingEnabled) records the run.
TEST_F(DirectorStateTest, WithTheRecordingToggleOnTheRecorderStartsWithARunPausesWithTheGameAndStopsWhenBuildingResumes)
{
    // The scripted recorder is created before the level, so it is in place when the director first
    // needs one.
    videorecorder::ScriptedVideoRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(BuildLevel());
    // The setting is changed after the level is built, which is early enough because it is read
    // when a run starts.
    ProgressStore::SetVideoRecordingEnabled(true);
    Send(UiEvent::Play);
    EXPECT_TRUE(recorder.IsRecording());
    EXPECT_TRUE(m_Context->get_HasRecording());
    Send(UiEvent::Pause);
    EXPECT_TRUE(recorder.IsPaused());
    // The flag marks a pause that came from the game, which is the kind that Resume lifts again.
    EXPECT_TRUE(director->recordingPausedByGame);
    EXPECT_EQ(recorder.Metadata(GameplayDirector::kRecorderTimeKey), "00:00:00") << "the run's time as the results' clock shows it";
    Send(UiEvent::Resume);
    EXPECT_TRUE(recorder.IsRecording());
    Send(UiEvent::Restart);
    EXPECT_FALSE(recorder.IsRecording());
    // The list is compared as a whole, so an extra or missing call fails as much as a wrong order.
    // The metadata is written twice, before the pause and again before the stop. The test runs no
    // frames of its own, so the time stays at zero both times.
    const std::vector<std::string> expected = {
        "Start",
        "SetMetadata level=" + m_Context->GetCurrentLevelName()->ToUtf8(),
        "SetMetadata time=00:00:00",
        "SetMetadata bestScore=0",
        "Pause",
        "Resume",
        "SetMetadata level=" + m_Context->GetCurrentLevelName()->ToUtf8(),
        "SetMetadata time=00:00:00",
        "SetMetadata bestScore=0",
        "Stop",
    };
    EXPECT_EQ(recorder.Calls(), expected);
}

TEST_F(DirectorStateTest, AWholeRunFallsInOnePieceRestartsAndTheNextVisitRestoresTheSavedDesign)
{
    // The ground is centred at y = -2.5 and is 1 high, so its top is at -2, below the grid row the
    // design stands on.
    const std::string ground =
        R"(, {"name": "Ground", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, -2.5, 0]}},
              {"class": "BoxCollider", "fields": {"m_Size": [40, 1, 4]}}]})";
    // Used twice, because loading the level again destroys the prefabs made here. It captures by
    // reference and so works with whichever director the fixture holds at the time of the call.
    auto prepare = [&] {
        // No stock parts are asked for: the physics needs prefabs with colliders, so the lambda
        // makes its own and adds the allowances itself.
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({}));
        auto prefab = [&](Ref<Game::PartBase> part, int32_t kind, int32_t count) {
            part->kind = kind;
            part->connectionType = 1;
            part->get_gameObject()->AddComponent<ZelvoEngine::BoxCollider>();
            part->get_gameObject()->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(IconMaterial());
            m_Data->partPrefabs->Add(part->get_gameObject());
            director->partAllowances->Add(managed::New<Game::PartAllowance>(kind, count));
        };
        prefab(Prefab<Game::PartBase>("Core"), 10, 1);
        prefab(Prefab<Game::PlainPartA>("Frame"), 5, 4);
        prefab(Prefab<Game::EnginePart>("Engine"), 16, 1);
        Ref<GO> crate = GO::Create(S("Crate"));
        // The crate has no part in the physics. It is there so that Restart has a resettable
        // object to bring back.
        crate->AddComponent<Game::ResettableObject>();
        crate->get_transform()->set_position(Vector3(8, 0, 0));
    };
    ASSERT_NO_FATAL_FAILURE(StartScene("", ground));
    ASSERT_NO_FATAL_FAILURE(prepare());
    Ref<Game::ContraptionDataset> saved = managed::New<Game::ContraptionDataset>();
    saved->AddUnit(0, 0, 10, 0, false);
    saved->AddUnit(1, 0, 5, 0, false);
    saved->AddUnit(0, 1, 5, 0, false);
    saved->AddUnit(1, 1, 16, 0, false);
    // Both the document and the slot entry have to be written before BuildSceneObjects, which
    // looks for a saved design and loads these four units in place of an empty grid.
    Game::DocumentStore::SaveContraption(director->GetContraptionName(), saved);
    ProgressStore::SetInt(director->GetSlotKey(0), 1, ProgressStore::LocalStore);
    director->BuildSceneObjects();
    ASSERT_EQ(director->get_GameState(), GameState::IntroHold);
    Ref<Game::Contraption> design = director->get_DesignContraption();
    ASSERT_EQ(design->parts->get_Count(), 4);

    Inject({gametest::Contact(1, 0, 40, 40)});
    RunFrames(2);
    EXPECT_EQ(director->get_GameState(), GameState::IntroPan);
    Inject({gametest::Contact(1, 3, 40, 40)});
    director->LeaveIntro();
    // The player adds a frame before the run.
    director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 2, 0);
    Send(UiEvent::Play);
    Ref<Game::Contraption> run = director->get_Contraption();
    ASSERT_TRUE(run);
    EXPECT_FALSE(design->get_gameObject()->get_activeSelf());
    // The clone holds the four loaded parts and the frame just placed.
    EXPECT_EQ(run->parts->get_Count(), 5);
    EXPECT_EQ(run->groups->get_Count(), 1) << "one piece";
    // 90 frames are 1.5 s. The run must end up below its start but above -2.5, the middle of the
    // ground; a lower value would mean that it fell through.
    RunFrames(90);
    EXPECT_FALSE(run->get_HasBrokenJoint());
    const float y = run->parts->get_Item(0)->get_transform()->get_position().y;
    EXPECT_LT(y, 0.0f) << "it fell";
    EXPECT_GT(y, -2.5f) << "onto the ground";
    EXPECT_GT(director->get_RunTime(), 0.0f);

    Send(UiEvent::Pause);
    const float pausedAt = director->get_RunTime();
    RunFrames(5);
    EXPECT_EQ(director->get_RunTime(), pausedAt);
    Send(UiEvent::Resume);
    RunFrames(2);
    EXPECT_GT(director->get_RunTime(), pausedAt);

    Send(UiEvent::Restart);
    RunFrames(1);
    EXPECT_EQ(director->get_GameState(), GameState::Building);
    EXPECT_FALSE(run);
    EXPECT_TRUE(design->get_gameObject()->get_activeSelf());
    // Resettables are found by a number that starts at 1, and the crate is the only one in the
    // scene.
    Ref<ZelvoEngine::GameObject> crate = director->FindResettableByNumber(1);
    ASSERT_TRUE(crate) << "the resettables were restored";
    EXPECT_FLOAT_EQ(crate->get_transform()->get_position().x, 8);

    // The reload replaces the scene, so the director, the static references and the level context
    // are fetched or set again before the level is built.
    LoadLevel(0);
    RunFrames(1);
    director = Find<GameplayDirector>("Director");
    ASSERT_TRUE(director);
    Game::SceneRefs::gameplayDirector = director;
    m_Context = Game::LevelContext::get_Instance();
    m_Context->gameData = m_Data;
    Game::SceneRefs::gameData = nullptr;
    // The prefabs in the list went with the old scene. They are cleared before prepare adds new
    // ones, or the dead entries would stay in front of them.
    m_Data->partPrefabs->Clear();
    ASSERT_NO_FATAL_FAILURE(prepare());
    director->BuildSceneObjects();
    Ref<Game::Contraption> restored = director->get_DesignContraption();
    ASSERT_TRUE(restored);
    // Five parts and not four: the design stored by Play replaced the document written by hand at
    // the start, and the frame at (2, 0) proves it.
    EXPECT_EQ(restored->parts->get_Count(), 5) << "the design saved at the run's start";
    EXPECT_TRUE(restored->GetPartAt(2, 0));
}

// A dark level: the build makes the darkness controller from its prefab and sets it up; a run with
// the core attachment on switches the lights on before the state change, and they go off again on
// the return to building. Without the prefab the build says so once and the level plays on.
TEST_F(DirectorStateTest, ADarkLevelSetsUpTheDarknessAndARunWithTheCoreAttachmentSwitchesTheLights)
{
    ASSERT_NO_FATAL_FAILURE(StartScene(R"("darkLevel": true)", "", {"DarknessController", "DarknessMask", "ColliderSetup"}));
    ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}, {10, 1}}));
    // The controller's prefab is kept inactive (its clone is the controller); the others stay out of
    // the view, active, as the controller's own tests keep them.
    std::vector<std::string> resources;
    // Registers an object as a loadable resource. The container is keyed by the path in lower
    // case, and the key is kept so that the entry can be removed at the end.
    auto resource = [&](const char* path) {
        Ref<GO> object = GO::Create(S(std::string("Prefab ") + path));
        object->get_transform()->set_position(Vector3(0, -500, 0));
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        GetResourceManager()->GetContainer().emplace(key, object->GetInstanceID());
        resources.push_back(key);
        return object;
    };
    resource(Game::DarknessController::kLitOverlayPrefab);
    resource(Game::DarknessController::kOverlayPrefab);
    resource(Game::DarknessController::kLightPrefab)->AddComponent<Game::ColliderSetup>();
    Ref<Game::DarknessMask> maskPrefab = resource(Game::DarknessController::kMaskPrefab)->AddComponent<Game::DarknessMask>();
    maskPrefab->halfWidth = 30;
    maskPrefab->halfHeight = 30;
    Ref<GO> controllerPrefab = resource(GameplayDirector::kDarknessControllerPath);
    // The object is made inactive before the component is added, so that the controller does not
    // start working on the prefab itself.
    controllerPrefab->SetActive(false);
    controllerPrefab->AddComponent<Game::DarknessController>();

    director->BuildSceneObjects();
    Ref<Game::DarknessController> darkness = director->get_DarknessController();
    ASSERT_TRUE(darkness);
    EXPECT_TRUE(darkness->ready);
    ASSERT_TRUE(darkness->gridLight);
    // The light over the grid gets its size from the controller's own formula, so the expected
    // value is computed with the same function and not written as a number.
    EXPECT_FLOAT_EQ(darkness->gridLight->size, Game::DarknessController::GridLightSize(2, 5));
    director->LeaveIntro();
    director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(10), 0, 0);
    director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 1, 0);
    RunFrames(1);

    director->SetGameState(GameState::Running);
    EXPECT_FALSE(darkness->IsLightsOn()) << "the core attachment is off";
    director->SetGameState(GameState::Building);
    // The attachment is set on the design, and the run takes it over because it is a clone of that
    // design. The run before it shows that the same parts without it leave the lights off.
    director->get_DesignContraption()->SetCoreAttachment(true);
    director->SetGameState(GameState::Running);
    EXPECT_TRUE(darkness->IsLightsOn());
    EXPECT_TRUE(darkness->restoreAfterRun) << "switched on before the state change";
    // The mask gets one frame to take in the core's light before its lit areas are counted.
    RunFrames(1);
    EXPECT_GE(darkness->mask->get_LitAreaCount(), 1) << "the core's light";
    director->SetGameState(GameState::Building);
    EXPECT_FALSE(darkness->IsLightsOn());

    // The resource container is not cleared with the scene, so entries left here would point later
    // lookups at destroyed objects.
    for (const std::string& key : resources)
        GetResourceManager()->GetContainer().erase(key);
}

TEST_F(DirectorStateTest, ADarkLevelWithoutTheControllerPrefabSaysSoOnceAndBuilds)
{
    ASSERT_NO_FATAL_FAILURE(BuildLevel(R"("darkLevel": true)"));
    EXPECT_FALSE(director->get_DarknessController());
    // The count is exact: a second attempt to make the controller, or a second warning, would fail
    // the test.
    EXPECT_EQ(m_Log.CountContaining("dark level without a darkness controller prefab"), 1u);
    // The change to Running is where the lights would be switched on, so this shows that the
    // director copes with having no controller at that point.
    director->SetGameState(GameState::Running);
    EXPECT_EQ(State(), GameState::Running);
}
