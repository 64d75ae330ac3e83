#pragma once
// GameplayDirector: the per-level driver of the game. One stands in every level scene: at start it
// turns the loaded scene into a playable level, then runs it as a state machine (GameState), turns
// the interface events into state changes, stock changes and scene loads, clones the design for
// each run, restores the level between runs and decides when the goal is met.
//
// Its work is split by concern: GameplayDirector.cpp (data, life cycle, small operations),
// GameplayDirectorStates.cpp (state machine and frame work), GameplayDirectorUiEvents.cpp
// (interface events), GameplayDirectorLevelBuild.cpp (level set-up), GameplayDirectorSlots.cpp
// (design slots), GameplayDirectorGrid.cpp (grid and allowances), GameplayDirectorGoal.cpp (goal
// and challenges), GameplayDirectorReset.cpp (reset between runs), GameplayDirectorListeners.cpp
// (listeners and keys), GameplayDirectorCollectibles.cpp (collectibles), GameplayDirectorReports.cpp
// (analytics and achievement reports).
#include <string>
#include <vector>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameTags.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Collections/HashSet.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/TextAsset.h"

namespace Game
{
class BuildScreenController;
class CollectedPartEntry;
class Contraption;
class ContraptionDataset;
class ContraptionDatasetUnit;
class LevelChallenge;
class LevelGoalsPanel;
class LevelSettings;
class PartBase;
class PartGoalTrigger;
class PartCountEntry;
class PowerUpDController;
class DarknessController;
class ResettableObject;
class SoundPlayer;
class StartPoint;

// Parts of one kind that a level allows.
class PartAllowance final : public managed::Object
{
    MANAGED_CLASS(PartAllowance, managed::Object)
public:
    int32_t kind = 0;
    int32_t count = 0;
    PartAllowance() = default;
    PartAllowance(int32_t kind, int32_t count) : kind(kind), count(count) {}
};

class GameplayDirector : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GameplayDirector, ZelvoEngine::MonoBehaviour)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    GameplayDirector();
    ~GameplayDirector() override;
    using ObjectList = managed::List<managed::Ref<ZelvoEngine::GameObject>>;
    using AllowanceList = managed::List<managed::Ref<PartAllowance>>;

    // Fixed names, tags and keys of the level content.
    static constexpr const char* kLevelMarkerName = "LevelMarker";
    static constexpr const char* kResetContainerName = "ResettableCopies";
    static constexpr const char* kThemeTag = kLevelThemeTag;
    static constexpr const char* kKeyHubName = "Hub";
    static constexpr const char* kThemeKey = "LevelTheme";
    static constexpr const char* kChallengeContainerName = "Challenges";
    static constexpr const char* kSpecialLayerName = "SpecialSurface";
    static constexpr const char* kPowerUpDControllerPath = "Prefabs/PowerUpDController";
    static constexpr const char* kDarknessControllerPath = "Prefabs/DarknessController";
    static constexpr const char* kInterfacePanelName = "InterfacePanel";
    static constexpr const char* kGoalPanelName = "GoalPanel";
    static constexpr const char* kLevelCompletePanelName = "LevelCompletePanel";
    static constexpr const char* kSolutionPanelName = "SolutionPanel";
    static constexpr const char* kSolutionHolderName = "SolutionHolder";
    static constexpr const char* kSolutionHiddenName = "SolutionHidden";
    static constexpr const char* kSolutionLetterAName = "SolutionLetterA";
    static constexpr const char* kSolutionLetterBName = "SolutionLetterB";
    static constexpr const char* kSolutionLetters = "ABCDEFGHIJ";
    static constexpr const char* kTokenCounterName = "TokenCounter";
    static constexpr const char* kTokenLabelAName = "TokenLabelA";
    static constexpr const char* kTokenLabelBName = "TokenLabelB";
    static constexpr const char* kCameraSequenceObjectName = "GameCamera";
    // The auto-build's blueprint card, and the reward's box and the clips they play.
    static constexpr const char* kBlueprintCardName = "BlueprintCard";
    static constexpr const char* kFlyingIconName = "FlyingPartIcon";
    static constexpr const char* kRewardBoxName = "CollectedPartsReward";
    static constexpr const char* kRewardBoxOpenClip = "Open";
    static constexpr const char* kRewardBoxCloseClip = "Close";
    static constexpr const char* kRewardFlightClip = "RewardFlight";
    // The child of a level goal that the scene set-up makes its bobbing marker.
    static constexpr const char* kGoalMarkerName = "GoalMarker";
    static constexpr const char* kControlButtonListName = "ControlButtons";
    static constexpr const char* kRelocateLayerName = "Ground";
    static constexpr const char* kGizmoCameraTag = "MainCamera";
    // Level name + suffix: the chosen slot; + "_saved" (+ "_" + slot in sandbox slots 1 and up): a
    // slot's existence key; + "_slot_" + slot: a sandbox slot's design name.
    static constexpr const char* kSlotChoiceKeySuffix = "_slot";
    static constexpr const char* kSlotKeySuffix = "_saved";
    static constexpr const char* kSlotNameInfix = "_slot_";
    static constexpr const char* kPromptCountKey = "HelpPromptCount";
    static constexpr const char* kPromptMarkerPrefix = "HelpPrompt_";
    static constexpr const char* kPromptOpenCountKey = "PromptOpenCount";
    static constexpr const char* kReplayKey = "reloaded_scene";
    static constexpr const char* kSolutionSeenSuffix = "_solutionSeen";
    static constexpr const char* kBestScoreSuffix = "_bestScore";
    static constexpr const char* kRecorderLevelKey = "level";
    static constexpr const char* kRecorderTimeKey = "time";
    static constexpr const char* kRecorderScoreKey = "bestScore";
    static constexpr const char* kRecorderStarsKey = "stars";
    static constexpr const char* kCameraSequenceAchievement = "CameraSequence";
    static constexpr const char* kSolutionAchievement = "SolutionShown";
    // The collectibles: their root object, the feature switch, the saved placement's key suffix
    // (after the level name), the analytics source of a pickup and the first pickup's achievement.
    static constexpr const char* kCollectibleRootName = "CollectibleSpawns";
    static constexpr const char* kCollectiblesFeatureKey = "CollectiblesEnabled";
    static constexpr const char* kCollectiblePlacementSuffix = "_collectible_placement";
    static constexpr const char* kCollectibleSource = "level_pickup";
    static constexpr const char* kFirstCollectibleAchievement = "FirstCollectible";
    static constexpr int32_t kBackKey = 27;
    static constexpr int32_t kScorePerItem = 500;
    static constexpr int32_t kMusicMarkerCount = 8;
    static constexpr const char* kMusicMarkerNames[kMusicMarkerCount] = {
        "ThemeMarker1", "ThemeMarker2", "ThemeMarker3", "ThemeMarker4",
        "ThemeMarker5", "ThemeMarker6", "ThemeMarker7", "ThemeMarker8"};

    // ---- scene set-up and camera framing ----
    managed::Ref<ZelvoEngine::GameObject> hudPrefab;
    // x, y (top), width and height of the level rectangle, for the camera.
    ZelvoEngine::Rect levelBounds;
    ZelvoEngine::Vector3 buildCameraPreset = {0, 0, -7};
    ZelvoEngine::Vector3 goalCameraPreset = {0, 0, -10};
    float introPanDuration = 5.0f;
    float introHoldDuration = 5.0f;
    bool helpPageFlag = false;
    // The level demands a layout in one piece.
    bool partRuleFlag = false;
    // -1: the game data's default.
    int32_t collectibleCount = -1;
    bool powerUpAEnabled = true;
    bool powerUpBEnabled = true;
    bool powerUpCEnabled = true;
    int32_t solutionIndex = 0;
    // Row masks of the construction grid, top row first, bit 0 the leftmost column.
    managed::Ref<managed::List<int32_t>> gridRowsDefault;
    managed::Ref<managed::List<int32_t>> gridRowsAlternate;
    managed::Ref<managed::List<int32_t>> gridRows;
    managed::Ref<AllowanceList> partAllowances;
    managed::Ref<LevelSettings> levelSettings;

    // ---- game state ----
    int32_t gameState = 0;
    float stateEnterTime = 0;
    int32_t savedState = 0;
    managed::Ref<managed::HashSet<int32_t>> partsAtGoal;
    managed::Ref<Contraption> designContraption;
    managed::Ref<Contraption> runContraption;
    managed::Ref<BuildScreenController> constructionUi;
    managed::Ref<ZelvoEngine::Transform> resetCopyRoot;
    int32_t resettableCount = 0;
    int32_t pickupsCollected = 0;
    // Seconds of the run, counted from the moment the run contraption has moved 1 unit.
    float runTime = 0;
    float finishTime = 0;
    bool goalReached = false;
    int32_t levelScore = 0;
    bool runTimerStarted = false;
    ZelvoEngine::Vector3 runStartPosition;
    managed::Ref<SoundPlayer> soundPlayer;
    float assetUnloadTimer = 0;
    bool powerUpPromptShown = false;
    managed::Ref<PowerUpDController> powerUpDController;
    bool newBestScore = false;
    int32_t gridRowCount = 0;
    int32_t gridColumnCount = 0;
    int32_t gridMinX = 0;
    int32_t gridMaxX = 0;
    float introTimeScale = 0;
    float introElapsed = 0;
    managed::Ref<ZelvoEngine::Object> helpPageA;
    managed::Ref<ZelvoEngine::Object> helpPageB;
    managed::Ref<ZelvoEngine::TextAsset> contraptionAsset;
    managed::Ref<ZelvoEngine::TextAsset> blueprintAsset;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::TextAsset>>> solutionAssets;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Object>>> levelExtraObjects;
    bool runStartFlag = false;
    managed::Ref<AllowanceList> bonusPartAllowances;
    // Parts (kind, amount) that the level's first completion unlocks for good.
    managed::Ref<AllowanceList> levelPartUnlocks;
    bool sandboxMode = false;
    bool menuFlag = false;
    bool levelPartsOnly = false;
    bool powerUpDEnabled = false;
    // The level is dark: the level build sets up the darkness controller.
    bool darkLevel = false;
    managed::Ref<DarknessController> darknessController;
    bool useAlternateGrid = false;
    managed::Ref<StartPoint> startPoint;
    int32_t itemsTotal = 0;
    int32_t itemsCollected = 0;
    // The texture given to the level overlay (LevelOverlaySpawner); may be null.
    managed::Ref<ZelvoEngine::Object> overlayTexture;
    // An optional object of the level, set in the scene; the feature visibility table reads it.
    managed::Ref<ZelvoEngine::Object> objectRefA;
    bool hasBlueprint = false;
    managed::Ref<ZelvoEngine::GameObject> hudObject;
    managed::Ref<managed::List<managed::Ref<LevelChallenge>>> challenges;
    float timeLimit = 0;
    managed::Ref<managed::List<float>> challengeTimeLimits;
    managed::Ref<managed::List<managed::Ref<ResettableObject>>> liveResettables;
    bool useBonusAllowances = false;

    // ---- timed sequences ----
    float autoBuildTimer = 0;
    float autoBuildEffectTimer = 0;
    int32_t autoBuildIndex = 0;
    int32_t autoBuildPhase = 0;
    float rewardTimer = 0;
    int32_t rewardIndex = -1;
    managed::Ref<managed::List<managed::Ref<CollectedPartEntry>>> rewardItems;
    managed::Ref<ZelvoEngine::GameObject> rewardEffect;
    managed::Ref<ContraptionDataset> autoBuildDataset;
    managed::Ref<PartCountEntry> autoBuildStock;
    managed::Ref<ZelvoEngine::GameObject> flyingIcon;

    // ---- retries, prompts and the rest ----
    int32_t retryCount = 0;
    bool pendingPromptEvent = false;
    bool pendingPowerUpPrompt = false;
    bool pendingShowBlueprint = false;
    bool pendingRevealSolutions = false;
    bool promptUsed = false;
    managed::Ref<ObjectList> respawnOriginals;
    managed::Ref<ObjectList> runSpawnedObjects;
    managed::Ref<ObjectList> respawnCopies;
    bool recordingPausedByGame = false;
    managed::Ref<managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>> collectiblePlacements;
    int32_t collectiblesPicked = 0;
    int32_t contraptionSlot = 0;
    bool specialLayerInUse = false;
    managed::Ref<ZelvoEngine::GameObject> levelMusic;
    bool fastAutoBuild = false;
    float fastPartDuration = 0.03f;
    float fastFinishDuration = 0.2f;
    bool firstSolutionCycle = true;
    float initialTimeLimit = 0;
    // A core part held inside another part goes to a layer of its own (read by the contraption).
    bool heldCoreOnOwnLayer = false;
    // The building screen's part tray: its rows (written by the screen), and whether the level's
    // requirements may keep parts locked.
    int32_t trayRowCount = 0;
    bool partRequirementsActive = false;
    // The in-level option fan shows (read by the fan panel); the drawer's first-open hint went out.
    bool ShowsOptionPanel = false;
    bool DrawerHintSent = false;
    // The page book's request: open at the end of the book, or at a page (the first request is
    // taken once, the second stays).
    bool bookEndRequested = false;
    // A first showing waits to be recorded; the prefab child holder records it when it goes.
    bool firstShowPending = false;
    managed::Ref<ZelvoEngine::GameObject> requestedPage;
    managed::Ref<ZelvoEngine::GameObject> keptPageRequest;
    // What the goal-information state shows (set before interface event 26).
    managed::Ref<ZelvoEngine::Object> goalInfoTarget;
    // The level timer label stays hidden; the rewarded time offer is not made.
    bool hidesTimer = false;
    bool blocksTimeOffer = false;

    // World positions of the triggered zones, kept across the reload that ReplayLevel asks for.
    static std::vector<ZelvoEngine::Vector3> s_RememberedPositions;
    // The first-pickup achievement went out since the application started.
    static bool s_FirstCollectibleReported;

    void Construct();

    // ---- engine messages ----
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    void OnDrawGizmos();

    // ---- properties ----
    int32_t get_GameState() const { return gameState; }
    // The level clock as the head-up display reads it: time value minus zoom value is the time
    // left (the time limit and the run time); 0 for a level without a limit.
    float get_TimeValue() const { return timeLimit; }
    float get_TimeValueCopy() const { return timeLimit; }
    float get_ZoomValue() const { return runTime; }
    // The extra-time countdown advances only while the run's clock runs.
    bool get_TimerFlag() const { return runTimerStarted; }
    // The time left grows by that many seconds.
    void ExtendTime(float seconds);
    // The level's goal was reached before.
    bool HasCompletedGoal();
    // A bonus pickup of the level was taken.
    void CountPickup() { ++pickupsCollected; }
    managed::Ref<Contraption> get_DesignContraption() const;
    managed::Ref<Contraption> get_Contraption() const;
    managed::Ref<BuildScreenController> get_ConstructionUi() const;
    bool get_PartRuleFlag() const { return partRuleFlag; }
    int32_t get_CollectibleCount();
    bool get_HasSolutions();
    float get_RunTime() const { return runTime; }
    void set_RunTime(float value) { runTime = value; }
    float get_TimeLimit() const { return timeLimit; }
    managed::Ref<managed::List<float>> get_ChallengeTimeLimits() const { return challengeTimeLimits; }
    float get_InitialTimeLimit() const { return initialTimeLimit; }
    float get_FinishTime() const { return finishTime; }
    bool get_GoalReached() const { return goalReached; }
    int32_t get_LevelScore() const { return levelScore; }
    bool get_RunTimerStarted() const { return runTimerStarted; }
    int32_t get_GridRowCount() const { return gridRowCount; }
    int32_t get_GridColumnCount() const { return gridColumnCount; }
    int32_t get_GridMinX() const { return gridMinX; }
    int32_t get_GridMaxX() const { return gridMaxX; }
    managed::Ref<StartPoint> get_StartPoint() const;
    managed::Ref<managed::List<managed::Ref<LevelChallenge>>> get_Challenges() const { return challenges; }
    int32_t get_ContraptionSlot() const { return contraptionSlot; }
    bool get_SpecialLayerInUse() const { return specialLayerInUse; }
    managed::Ref<PowerUpDController> get_PowerUpDController() const;
    managed::Ref<DarknessController> get_DarknessController() const;
    bool get_HeldCoreOnOwnLayer() const { return heldCoreOnOwnLayer; }
    ZelvoEngine::Rect get_LevelBounds() const { return levelBounds; }

    // ---- small operations ----
    static managed::Ref<ZelvoEngine::Transform> FindGoalTransform();
    managed::IEnumerator DelayedShowBlueprint();
    // Objects a run spawned; the next reset destroys them.
    void RegisterRunSpawnedObject(managed::Ref<ZelvoEngine::GameObject> spawned);
    bool DesignHasPartKind(int32_t kind);
    int32_t DesignPartKindCount(int32_t kind);
    void PlayPartPlacedSound();
    void PlayPartRemovedSound();
    void PlayDropCancelledSound();
    void PlayLevelCompleteSounds();
    void StopLevelMusic();
    void ExtendTimeLimits(float seconds);
    bool HasDoneTimeChallenge();

    // ---- state machine ----
    void SetGameState(int32_t state);
    // The run's machine left the level: back to building, and the build screen says why.
    void EndRunOutsideLevel();
    void SetRecordingInfo();
    // The level's name, the run's time and the level's stars, as the recording's metadata.
    void TagRecording();
    std::string RunTimeText() const;

    // ---- interface events ----
    void HandleUiEvent(UiEvent event);
    void ReturnToBuildingWithPanel();
    void RelocateConstructionArea();

    // ---- auto-build and collected-parts reward, frame by frame while their state holds ----
    void BeginAutoBuild(managed::Ref<ZelvoEngine::TextAsset> asset);
    void UpdateAutoBuild();
    void UpdateCollectedPartsReward();

    // ---- level building ----
    void BuildSceneObjects();
    managed::IEnumerator DeferredBuild();
    managed::IEnumerator DetectSpecialLayer();

    // ---- design slots ----
    bool HasSavedContraption(int32_t slot);
    managed::Ref<managed::String> GetSlotKey(int32_t slot);
    managed::Ref<managed::String> GetContraptionName();
    managed::Ref<managed::String> get_ContraptionName() { return GetContraptionName(); }
    managed::Ref<managed::String> get_ContraptionSlotKey() { return GetSlotKey(contraptionSlot); }
    void PlacePresetContraption(managed::Ref<ContraptionDataset> dataset);
    void PlaceSavedContraption(managed::Ref<ContraptionDataset> dataset);
    managed::Ref<PartBase> PlaceUnit(managed::Ref<ContraptionDatasetUnit> unit, managed::Ref<ZelvoEngine::GameObject> prefab);
    void SwitchContraptionSlot(int32_t slot);

    // ---- grid and allowances ----
    bool IsBuildCell(int32_t x, int32_t y);
    int32_t GetPartAllowance(int32_t kind);
    void SetPartAllowance(int32_t kind, int32_t count);
    int32_t CountDesignParts(int32_t kind);
    bool HasGoalItemA();
    bool HasGoalItemB();

    // ---- goal and challenges ----
    void CollectChallenges();
    void SetUpChallenges();
    // Numbers the scene's goal objects 1, 2, 3 ... in the order they are found.
    void NumberGoals();
    managed::Ref<PartGoalTrigger> FindGoalByIndex(int32_t index);
    void OnPartReachedGoal(int32_t kind);
    bool IsGoalMet();
    void OnGoalReached();
    // Hides the interface's panel, completes the level, stops the run, fills the results and scores.
    managed::IEnumerator LevelCompleteSequence();
    // Items counted in the score: the collected ones above a quarter, else the ones missed.
    static int32_t ScoreFor(int32_t collected, int32_t total);
    bool IsPartKindDelivered(int32_t kind);

    // ---- reset between runs ----
    void ResetResettableObjects();
    void ResetRespawnedObjects();
    void DiscardRunContraption();
    managed::Ref<ZelvoEngine::GameObject> FindResettableByNumber(int32_t number);

    // ---- collectibles: placed at level start (or forced), saved until picked ----
    void PlaceCollectibles(bool force);
    bool RestoreCollectibles(managed::Ref<ZelvoEngine::GameObject> root);
    void OnCollectiblePicked(CollectiblePicked picked);

    // ---- listeners and keys ----
    void OnKeyPressed(int32_t key);
    void OnPartControl(PartControlEvent control);
    void LeaveIntro();

    // ---- analytics and achievement reports (none while the configuration turns analytics off) ----
    // "na" in sandbox mode or with fewer than two challenges, else the level's done mark ("1" or
    // "0") followed by "a" and "b" for the first and second challenge done.
    managed::Ref<managed::String> GetCompletionCode();
    void ReportLevelStarted();
    void ReportDesignStarted();
    void ReportDesignSizeAchievement();
    void ReportWithRunTime(managed::Ref<managed::String> eventName, managed::Ref<managed::String> levelName);
    void ReportWithLevel(managed::Ref<managed::String> eventName, managed::Ref<managed::String> levelName);
    void ReportDesignCleared();
    void ReportRunPaused();
    void ReportSolutionShown();
    void ReportPowerUpAUsed();
    void ReportPowerUpBUsed();
    void ReportPowerUpCUsed();
    void ReportPowerUpDUsed();
    void ReportMilestones();
    void ReportLevelLeft();
    void ReportLevelReplayed();
    void ReportCompleteExit();
    // The items-used report of a stock item (its code of StockItems) spent in the level.
    void ReportItemUsed(int32_t itemCode);
    // Reports leaving for the next level, shows the camera-front effect and advances the level.
    void ShowNextLevelEffect();

private:
    // State machine pieces.
    void EnterBuilding(int32_t previous);
    void RaiseRetryPrompts();
    void RestoreAfterReplay();
    void StartRun();
    // The named interface panel's goal panel; null when the level has none.
    managed::Ref<LevelGoalsPanel> GoalPanel();
    void ShowGoalPanel();
    void StopRecordingForGame();
    void ShowDesign(bool visible);
    void OnCameraSequenceEnded();
    static void SetTouchPicking(bool enabled);
    // Timed sequence pieces.
    float CellSpacingInInterface();
    void UpdateAutoBuildParts();
    // False when the tray offers no stock of the unit's kind.
    bool TakeAutoBuildPart(const managed::Ref<ContraptionDatasetUnit>& unit);
    void FlyAutoBuildIcon(const managed::Ref<ContraptionDatasetUnit>& unit);
    void MoveBlueprintCard(float eased, bool slidingIn);
    void OpenRewardBox(const managed::Ref<ZelvoEngine::Camera>& ui, ZelvoEngine::Vector3 centre);
    void ShowRewardIcon(const managed::Ref<PartBase>& part, ZelvoEngine::Vector3 at);
    void FinishReward();
    // The game camera's sequence effect plays the sequence; false when there is none to play it.
    bool StartCameraSequence();
    bool IsCameraAtBuildView(float tolerance);
    // Interface event pieces.
    void HandleRestart();
    void HandlePlay();
    void HandleExitLevel();
    void HandlePause();
    void HandleResume();
    void HandleReplayLevel();
    void HandleOpenPrompt();
    void HandleClosePrompt();
    void HandleRevealSolutions();
    void HandleNextSolution();
    void HandleBuildThenRevealSolutions();
    void UsePowerUp(int32_t code);
    void ActivateParts(bool firstOnly);
    void MoveBuildArea(ZelvoEngine::Vector3 position);
    // Level building pieces.
    void ComputeGridShape();
    void CreateDesignAndInterface(ZelvoEngine::Vector3 at);
    // In a dark level: the darkness controller from its prefab, set up with this director.
    void SetUpDarkness();
    void RestoreDesign();
    void AnnounceStocks();
    void PrepareResettables(const managed::Ref<ZelvoEngine::Transform>& container);
    void StoreThemeName(const managed::Ref<ZelvoEngine::GameObject>& theme);
    void StartLevelMusic();
    managed::Ref<Contraption> CreateDesign();
    managed::Ref<managed::String> LevelName();
    managed::Ref<ContraptionDataset> LoadSlotDataset(int32_t slot);
    // Collectible pieces: the saved placement's key, and writing the placement as it stands.
    managed::Ref<managed::String> CollectiblePlacementKey();
    void SaveCollectiblePlacements();
    // Report pieces: a power-up's use (0 to 3 for A to D) with its stock left, and the three
    // level-end reports that copy the level-complete report's remembered values.
    void ReportPowerUpUsed(int32_t which, int32_t stockLeft);
    void ReportLevelEnd(const char* eventName);

    // The key listener was added by the level build and not removed since.
    bool m_KeyListenerAdded = false;
    // The camera sequence under way is played by the game camera, which ends it.
    bool m_SequenceOnCamera = false;
};
}  // namespace Game
