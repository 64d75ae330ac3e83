/*
 * Describes the level director and its allowance entries to the game's script image, then gives
 * the director its start-up path and its small helpers. Construct creates the collections, Awake
 * fills in what needs other objects, and Start leads to BuildSceneObjects, either at once or
 * through the DeferredBuild coroutine. The helpers share a little state: sounds go through the
 * player cached in Awake, time extensions move timeLimit together with the challenge limits, and
 * progress queries are keyed by LevelName. Where a context, registry, player or design is absent,
 * they answer with null, zero, false or silence.
 */
#include "Game/Framework/GameplayDirector.h"

#include "Game/Framework/BundleStore.h"

#include <cmath>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/DarknessController.h"
#include "Game/Contraption/PowerUpDController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/LevelSettings.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/StartupSpawner.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

// partAllowances, bonusPartAllowances and levelPartUnlocks are all lists of this type, so a change
// to its two fields reaches all three.
MANAGED_REGISTER(Game::PartAllowance, Game::kGameImage, "", "PartAllowance")
{
    // A level's allowances are stored with its director.
    builder.Serializable().Sealed();
    MANAGED_FIELD(kind);
    MANAGED_FIELD(count);
}

// The Private marks belong to this description only: the same fields are public members in C++,
// where other classes can reach them directly. Names here have to match the C++ members, so a
// renamed field or method must be changed in both places.
MANAGED_REGISTER(Game::GameplayDirector, Game::kGameImage, "", "GameplayDirector")
{
    MANAGED_FIELD(hudPrefab);
    MANAGED_FIELD(levelBounds);
    MANAGED_FIELD(buildCameraPreset);
    MANAGED_FIELD(goalCameraPreset);
    MANAGED_FIELD(introPanDuration);
    MANAGED_FIELD(introHoldDuration);
    MANAGED_FIELD(helpPageFlag);
    MANAGED_FIELD(partRuleFlag);
    MANAGED_FIELD(collectibleCount);
    MANAGED_FIELD(powerUpAEnabled);
    MANAGED_FIELD(powerUpBEnabled);
    MANAGED_FIELD(powerUpCEnabled);
    MANAGED_FIELD(solutionIndex);
    MANAGED_FIELD(gridRowsDefault);
    MANAGED_FIELD(gridRowsAlternate);
    MANAGED_FIELD(gridRows).Private();
    MANAGED_FIELD(partAllowances);
    MANAGED_FIELD(levelSettings);
    MANAGED_FIELD(gameState);
    MANAGED_FIELD(stateEnterTime).Private();
    MANAGED_FIELD(savedState).Private();
    MANAGED_FIELD(partsAtGoal).Private();
    MANAGED_FIELD(designContraption).Private();
    MANAGED_FIELD(runContraption).Private();
    MANAGED_FIELD(constructionUi).Private();
    MANAGED_FIELD(resetCopyRoot).Private();
    MANAGED_FIELD(resettableCount).Private();
    MANAGED_FIELD(pickupsCollected).Private();
    MANAGED_FIELD(runTime).Private();
    MANAGED_FIELD(finishTime).Private();
    MANAGED_FIELD(goalReached).Private();
    MANAGED_FIELD(levelScore).Private();
    MANAGED_FIELD(runTimerStarted).Private();
    MANAGED_FIELD(runStartPosition).Private();
    MANAGED_FIELD(soundPlayer).Private();
    MANAGED_FIELD(assetUnloadTimer).Private();
    MANAGED_FIELD(powerUpPromptShown).Private();
    MANAGED_FIELD(powerUpDController).Private();
    MANAGED_FIELD(newBestScore).Private();
    MANAGED_FIELD(gridRowCount);
    MANAGED_FIELD(gridColumnCount);
    MANAGED_FIELD(gridMinX);
    MANAGED_FIELD(gridMaxX);
    MANAGED_FIELD(introTimeScale).Private();
    MANAGED_FIELD(introElapsed).Private();
    MANAGED_FIELD(helpPageA);
    MANAGED_FIELD(helpPageB);
    MANAGED_FIELD(contraptionAsset);
    MANAGED_FIELD(blueprintAsset);
    MANAGED_FIELD(solutionAssets);
    MANAGED_FIELD(levelExtraObjects);
    MANAGED_FIELD(runStartFlag);
    MANAGED_FIELD(bonusPartAllowances);
    MANAGED_FIELD(levelPartUnlocks);
    MANAGED_FIELD(sandboxMode);
    MANAGED_FIELD(menuFlag);
    MANAGED_FIELD(levelPartsOnly);
    MANAGED_FIELD(powerUpDEnabled);
    MANAGED_FIELD(darkLevel);
    // Left out of the stored data: the level build makes the controller from its prefab in a dark
    // level, so there is nothing to keep with the scene.
    MANAGED_FIELD(darknessController).Private().NotSerialized();
    MANAGED_FIELD(useAlternateGrid);
    MANAGED_FIELD(startPoint).Private();
    MANAGED_FIELD(itemsTotal);
    MANAGED_FIELD(itemsCollected);
    MANAGED_FIELD(overlayTexture);
    MANAGED_FIELD(objectRefA);
    MANAGED_FIELD(hasBlueprint).Private();
    MANAGED_FIELD(hudObject).Private();
    MANAGED_FIELD(challenges).Private();
    MANAGED_FIELD(timeLimit).Private();
    MANAGED_FIELD(challengeTimeLimits).Private();
    MANAGED_FIELD(liveResettables).Private();
    MANAGED_FIELD(useBonusAllowances).Private();
    MANAGED_FIELD(autoBuildTimer).Private();
    MANAGED_FIELD(autoBuildEffectTimer).Private();
    MANAGED_FIELD(autoBuildIndex).Private();
    MANAGED_FIELD(autoBuildPhase).Private();
    MANAGED_FIELD(rewardTimer).Private();
    MANAGED_FIELD(rewardIndex).Private();
    MANAGED_FIELD(rewardItems).Private();
    MANAGED_FIELD(rewardEffect).Private();
    MANAGED_FIELD(autoBuildDataset).Private();
    MANAGED_FIELD(autoBuildStock).Private();
    MANAGED_FIELD(flyingIcon).Private();
    MANAGED_FIELD(retryCount).Private();
    MANAGED_FIELD(pendingPromptEvent).Private();
    MANAGED_FIELD(pendingPowerUpPrompt).Private();
    MANAGED_FIELD(pendingShowBlueprint).Private();
    MANAGED_FIELD(pendingRevealSolutions).Private();
    MANAGED_FIELD(promptUsed).Private();
    MANAGED_FIELD(respawnOriginals).Private();
    MANAGED_FIELD(runSpawnedObjects).Private();
    MANAGED_FIELD(respawnCopies).Private();
    MANAGED_FIELD(recordingPausedByGame).Private();
    MANAGED_FIELD(collectiblePlacements).Private();
    MANAGED_FIELD(collectiblesPicked).Private();
    MANAGED_FIELD(contraptionSlot).Private();
    MANAGED_FIELD(specialLayerInUse).Private();
    MANAGED_FIELD(levelMusic).Private();
    MANAGED_FIELD(fastAutoBuild).Private();
    MANAGED_FIELD(fastPartDuration);
    MANAGED_FIELD(fastFinishDuration);
    MANAGED_FIELD(firstSolutionCycle).Private();
    MANAGED_FIELD(initialTimeLimit).Private();
    MANAGED_FIELD(heldCoreOnOwnLayer);
    MANAGED_FIELD(trayRowCount).Private();
    MANAGED_FIELD(partRequirementsActive);
    MANAGED_FIELD(ShowsOptionPanel);
    MANAGED_FIELD(DrawerHintSent);
    MANAGED_FIELD(bookEndRequested);
    MANAGED_FIELD(firstShowPending);
    MANAGED_FIELD(requestedPage);
    MANAGED_FIELD(keptPageRequest);
    MANAGED_FIELD(goalInfoTarget).Private();
    MANAGED_FIELD(hidesTimer);
    MANAGED_FIELD(blocksTimeOffer);
    // These two flags are private in C++ as well, and both start false. They record which clean-up
    // is still owed: a key listener to remove, and a sequence that the game camera will end.
    MANAGED_NATIVE_FIELD(m_KeyListenerAdded);
    MANAGED_NATIVE_FIELD(m_SequenceOnCamera);
    // The methods listed from here on are defined across the director's several source units. The
    // list is not the whole class: private steps such as EnterBuilding and StartRun have no entry.
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDrawGizmos);
    MANAGED_METHOD(get_GameState);
    MANAGED_METHOD(CountPickup);
    MANAGED_METHOD(get_DesignContraption);
    MANAGED_METHOD(get_Contraption);
    MANAGED_METHOD(get_ConstructionUi);
    MANAGED_METHOD(get_PartRuleFlag);
    MANAGED_METHOD(get_CollectibleCount);
    MANAGED_METHOD(get_HasSolutions);
    MANAGED_METHOD(get_RunTime);
    // RunTime is the only property registered with a setter; the others are read through their
    // getters and changed by the director's own methods or fields.
    MANAGED_METHOD(set_RunTime);
    MANAGED_METHOD(get_TimeLimit);
    MANAGED_METHOD(get_ChallengeTimeLimits);
    MANAGED_METHOD(get_InitialTimeLimit);
    MANAGED_METHOD(get_FinishTime);
    MANAGED_METHOD(get_GoalReached);
    MANAGED_METHOD(get_LevelScore);
    MANAGED_METHOD(get_RunTimerStarted);
    MANAGED_METHOD(get_GridRowCount);
    MANAGED_METHOD(get_GridColumnCount);
    MANAGED_METHOD(get_GridMinX);
    MANAGED_METHOD(get_GridMaxX);
    MANAGED_METHOD(get_StartPoint);
    MANAGED_METHOD(get_Challenges);
    MANAGED_METHOD(get_ContraptionSlot);
    MANAGED_METHOD(get_SpecialLayerInUse);
    MANAGED_METHOD(get_PowerUpDController);
    MANAGED_METHOD(get_DarknessController);
    MANAGED_METHOD(get_HeldCoreOnOwnLayer);
    MANAGED_METHOD(get_LevelBounds);
    MANAGED_METHOD(FindGoalTransform);
    MANAGED_METHOD(DelayedShowBlueprint);
    MANAGED_METHOD(RegisterRunSpawnedObject);
    MANAGED_METHOD(DesignHasPartKind);
    MANAGED_METHOD(DesignPartKindCount);
    MANAGED_METHOD(PlayPartPlacedSound);
    MANAGED_METHOD(PlayPartRemovedSound);
    MANAGED_METHOD(PlayDropCancelledSound);
    MANAGED_METHOD(PlayLevelCompleteSounds);
    MANAGED_METHOD(StopLevelMusic);
    MANAGED_METHOD(ExtendTimeLimits);
    MANAGED_METHOD(ExtendTime);
    MANAGED_METHOD(HasCompletedGoal);
    // The first two getters both return timeLimit and get_ZoomValue returns runTime. With a limit
    // of 60 and a run time of 12.5, the difference a display shows is 47.5 seconds.
    MANAGED_METHOD(get_TimeValue);
    MANAGED_METHOD(get_TimeValueCopy);
    MANAGED_METHOD(get_ZoomValue);
    MANAGED_METHOD(get_TimerFlag);
    MANAGED_METHOD(HasDoneTimeChallenge);
    MANAGED_METHOD(SetGameState);
    MANAGED_METHOD(EndRunOutsideLevel);
    MANAGED_METHOD(SetRecordingInfo);
    MANAGED_METHOD(HandleUiEvent);
    MANAGED_METHOD(ReturnToBuildingWithPanel);
    MANAGED_METHOD(RelocateConstructionArea);
    MANAGED_METHOD(BeginAutoBuild);
    MANAGED_METHOD(UpdateAutoBuild);
    MANAGED_METHOD(UpdateCollectedPartsReward);
    MANAGED_METHOD(BuildSceneObjects);
    MANAGED_METHOD(DeferredBuild);
    MANAGED_METHOD(DetectSpecialLayer);
    MANAGED_METHOD(HasSavedContraption);
    MANAGED_METHOD(GetSlotKey);
    MANAGED_METHOD(GetContraptionName);
    MANAGED_METHOD(get_ContraptionName);
    MANAGED_METHOD(get_ContraptionSlotKey);
    MANAGED_METHOD(PlacePresetContraption);
    MANAGED_METHOD(PlaceSavedContraption);
    MANAGED_METHOD(PlaceUnit);
    MANAGED_METHOD(SwitchContraptionSlot);
    MANAGED_METHOD(IsBuildCell);
    MANAGED_METHOD(GetPartAllowance);
    MANAGED_METHOD(SetPartAllowance);
    MANAGED_METHOD(CountDesignParts);
    MANAGED_METHOD(HasGoalItemA);
    MANAGED_METHOD(HasGoalItemB);
    MANAGED_METHOD(CollectChallenges);
    MANAGED_METHOD(SetUpChallenges);
    MANAGED_METHOD(OnPartReachedGoal);
    MANAGED_METHOD(IsGoalMet);
    MANAGED_METHOD(OnGoalReached);
    MANAGED_METHOD(LevelCompleteSequence);
    MANAGED_METHOD(NumberGoals);
    MANAGED_METHOD(FindGoalByIndex);
    MANAGED_METHOD(IsPartKindDelivered);
    MANAGED_METHOD(ResetResettableObjects);
    MANAGED_METHOD(ResetRespawnedObjects);
    MANAGED_METHOD(DiscardRunContraption);
    MANAGED_METHOD(FindResettableByNumber);
    MANAGED_METHOD(PlaceCollectibles);
    MANAGED_METHOD(RestoreCollectibles);
    MANAGED_METHOD(OnCollectiblePicked);
    MANAGED_METHOD(OnKeyPressed);
    MANAGED_METHOD(OnPartControl);
    MANAGED_METHOD(LeaveIntro);
    MANAGED_METHOD(ReportLevelStarted);
    MANAGED_METHOD(ReportDesignStarted);
    MANAGED_METHOD(ReportDesignSizeAchievement);
    MANAGED_METHOD(ReportWithRunTime);
    MANAGED_METHOD(ReportWithLevel);
    MANAGED_METHOD(ReportDesignCleared);
    MANAGED_METHOD(ReportRunPaused);
    MANAGED_METHOD(ReportSolutionShown);
    MANAGED_METHOD(ReportPowerUpAUsed);
    MANAGED_METHOD(ReportPowerUpBUsed);
    MANAGED_METHOD(ReportPowerUpCUsed);
    MANAGED_METHOD(ReportPowerUpDUsed);
    MANAGED_METHOD(ReportMilestones);
    MANAGED_METHOD(ReportLevelLeft);
    MANAGED_METHOD(ReportLevelReplayed);
    MANAGED_METHOD(ReportCompleteExit);
}

namespace Game
{
GameplayDirector::GameplayDirector() = default;
GameplayDirector::~GameplayDirector() = default;

using managed::Ref;
using ZelvoEngine::GameObject;

// Static because a reload replaces the director: an instance member would go with the old one. It
// is one list for the whole process, not one for each level, so its content stays until some code
// clears it.
std::vector<ZelvoEngine::Vector3> GameplayDirector::s_RememberedPositions;

// Gives the collections their empty lists, so later code such as Awake and ExtendTimeLimits can
// use them without a null test. gridRows and rewardItems are not created here and stay null until
// they are assigned. Plain values take their defaults from the header.
void GameplayDirector::Construct()
{
    MonoBehaviour::Construct();
    gridRowsDefault = managed::New<managed::List<int32_t>>();
    gridRowsAlternate = managed::New<managed::List<int32_t>>();
    partAllowances = managed::New<AllowanceList>();
    partsAtGoal = managed::New<managed::HashSet<int32_t>>();
    solutionAssets = managed::New<managed::List<Ref<ZelvoEngine::TextAsset>>>();
    levelExtraObjects = managed::New<managed::List<Ref<ZelvoEngine::Object>>>();
    bonusPartAllowances = managed::New<AllowanceList>();
    levelPartUnlocks = managed::New<AllowanceList>();
    challenges = managed::New<managed::List<Ref<LevelChallenge>>>();
    challengeTimeLimits = managed::New<managed::List<float>>();
    liveResettables = managed::New<managed::List<Ref<ResettableObject>>>();
    respawnOriginals = managed::New<ObjectList>();
    runSpawnedObjects = managed::New<ObjectList>();
    respawnCopies = managed::New<ObjectList>();
    collectiblePlacements = managed::New<managed::Dictionary<Ref<managed::String>, Ref<managed::String>>>();
}

// ---- life cycle ----

void GameplayDirector::Awake()
{
    // Cached for the one-shot sounds below. It may be null, in which case PlaySound stays silent.
    soundPlayer = SoundPlayer::get_Instance();
    // A level starts with nothing recorded of it: the results offer a recording of this run only.
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->set_HasRecording(false);
    // The blueprint joins the end of the solutions, so the indices of the assets already listed do
    // not move: with two in the list, it becomes index 2.
    if (blueprintAsset)
        solutionAssets->Add(blueprintAsset);
}

void GameplayDirector::Start()
{
    // Once the start-up objects exist, the level can be built in this call, with no coroutine.
    if (StartupSpawner::IsStarted())
    {
        // While the scene builder is at work, Start builds nothing itself.
        if (!LevelSceneBuilder::IsBuilding())
            BuildSceneObjects();
        // Returns in both cases, so a scene under construction does not fall through to the
        // start-up prefab and the deferred build below.
        return;
    }
    // The level scene was opened by itself: its start-up prefab comes first.
    if (levelSettings && levelSettings->startupPrefab)
        ZelvoEngine::Object::Instantiate(levelSettings->startupPrefab.Get());
    // Started after the prefab is instantiated, so the start-up objects are created before the
    // wait on bundles begins.
    StartCoroutine(DeferredBuild());
}

// Waits while bundles are still downloading and not all of them are in.
managed::IEnumerator GameplayDirector::DeferredBuild()
{
    // Across a yield the coroutine frame keeps only the bare this pointer. This reference, stored
    // in the frame, keeps the director alive until the build has run.
    Ref<GameplayDirector> self(this);
    // Both conditions are tested again at each resumption. If no download is under way, or all
    // bundles are in, the loop body does not run and the build follows without a yield.
    while (BundleStore::Downloading && !BundleStore::AllLoaded())
        co_yield Ref<managed::Object>();
    BuildSceneObjects();
}

// ---- properties ----

Ref<Contraption> GameplayDirector::get_DesignContraption() const { return designContraption; }
// Returns the contraption of the run, not the design; get_DesignContraption gives the one being
// built. Either can be null.
Ref<Contraption> GameplayDirector::get_Contraption() const { return runContraption; }
Ref<BuildScreenController> GameplayDirector::get_ConstructionUi() const { return constructionUi; }
Ref<StartPoint> GameplayDirector::get_StartPoint() const { return startPoint; }
Ref<PowerUpDController> GameplayDirector::get_PowerUpDController() const { return powerUpDController; }
Ref<DarknessController> GameplayDirector::get_DarknessController() const { return darknessController; }

// Any negative count means the level sets none of its own, and the registry's default is used.
// Zero is a real setting and is returned as it is: -1 with a default of 3 gives 3, while 0 gives
// 0. Without a registry the default is 0.
int32_t GameplayDirector::get_CollectibleCount()
{
    if (collectibleCount >= 0)
        return collectibleCount;
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    return registry ? registry->levelRuleDefault : 0;
}

// Decided by the level's place alone; the content of solutionAssets is not looked at.
bool GameplayDirector::get_HasSolutions()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    if (!context || sandboxMode)
        return false;
    const int32_t episode = context->get_EpisodeIndex();
    // An episode index of -1 gives false, and so does the very first level, position 0 of episode
    // 0. Episode 0 at position 1 and episode 1 at position 0 both give true.
    return episode != -1 && !(episode == 0 && context->get_LevelPosition() == 0);
}

// ---- small operations ----

Ref<ZelvoEngine::Transform> GameplayDirector::FindGoalTransform()
{
    // Looks the goal up by tag at each call and keeps nothing, so it can be static. A level
    // without an object of that tag gives null, which callers must expect.
    Ref<GameObject> goal = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kGoalTag));
    return goal ? goal->get_transform() : nullptr;
}

// Has to be started as a coroutine: the single yield puts the event off until the coroutine is
// resumed, so it is not sent from within the caller's own step. It touches no member, so it needs
// no reference to the director.
managed::IEnumerator GameplayDirector::DelayedShowBlueprint()
{
    co_yield Ref<managed::Object>();
    TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::ShowBlueprint));
}

void GameplayDirector::RegisterRunSpawnedObject(Ref<GameObject> spawned)
{
    // Null is dropped here, so a caller can pass on the result of a failed spawn. Duplicates are
    // not filtered: an object registered twice is listed twice.
    if (spawned)
        runSpawnedObjects->Add(spawned);
}

// Asks the design, not the contraption of the run, so parts lost during a run do not change the
// answer. Without a design it is false, in step with the count of 0 from DesignPartKindCount.
bool GameplayDirector::DesignHasPartKind(int32_t kind)
{
    return designContraption && designContraption->HasPartOfKind(kind);
}

int32_t GameplayDirector::DesignPartKindCount(int32_t kind)
{
    return designContraption ? designContraption->CountPartsOfKind(kind) : 0;
}

namespace
{
// Fetched anew for each sound, so the registry may appear or go during the level. Null means there
// is no registry or it has no library.
Ref<SoundLibrary> Sounds()
{
    Ref<GameDataRegistry> registry = SceneRefs::GetGameData();
    return registry ? registry->soundLibrary : nullptr;
}

// The one place that tests both the player and the clip: a sound left unset in the library is
// skipped without affecting the caller.
void PlaySound(const Ref<SoundPlayer>& player, const Ref<ZelvoEngine::AudioSource>& sound)
{
    if (player && sound)
        player->PlayOneShot(sound);
}
}  // namespace

void GameplayDirector::PlayPartPlacedSound()
{
    if (Ref<SoundLibrary> sounds = Sounds())
        PlaySound(soundPlayer, sounds->partPlaced);
}

void GameplayDirector::PlayPartRemovedSound()
{
    if (Ref<SoundLibrary> sounds = Sounds())
        PlaySound(soundPlayer, sounds->partRemoved);
}

void GameplayDirector::PlayDropCancelledSound()
{
    if (Ref<SoundLibrary> sounds = Sounds())
        PlaySound(soundPlayer, sounds->dropCancelled);
}

// Both sounds are started in the same call, and a missing one does not hold back the other.
void GameplayDirector::PlayLevelCompleteSounds()
{
    if (Ref<SoundLibrary> sounds = Sounds())
    {
        PlaySound(soundPlayer, sounds->levelCompleteA);
        PlaySound(soundPlayer, sounds->levelCompleteB);
    }
}

void GameplayDirector::StopLevelMusic()
{
    if (!levelMusic)
        return;
    // Asks for the player anew and does not use the cached soundPlayer. With a player, the loop is
    // handed back to it so that it also drops its record; without one, nobody else would end the
    // music, so its object is destroyed directly.
    if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
        player->StopLoopAndForget(levelMusic);
    else
        ZelvoEngine::Object::Destroy(levelMusic.Get());
}

// Moves the listed limits and the challenges' own limits together. timeLimit is raised once for
// each list entry, so its total change depends on the list's length; ExtendTime is the call that
// raises it exactly once.
void GameplayDirector::ExtendTimeLimits(float seconds)
{
    for (int32_t i = 0; i < challengeTimeLimits->get_Count(); ++i)
    {
        challengeTimeLimits->set_Item(i, challengeTimeLimits->get_Item(i) + seconds);
        timeLimit += seconds;
    }
    // Time challenges keep a limit of their own besides the list, so they are told separately.
    // Null entries and challenges of other kinds are passed over.
    for (int32_t i = 0; i < challenges->get_Count(); ++i)
        if (Ref<LevelChallenge> challenge = challenges->get_Item(i); challenge && challenge->kind == LevelChallenge::kTimeKind)
            challenge->ExtendTime(seconds);
}

void GameplayDirector::ExtendTime(float seconds)
{
    // The challenge limits each move by the amount; the level's own limit once.
    const float limit = timeLimit;
    // The limit must be saved before this call and written after it. With list entries 30 and 60,
    // timeLimit 60 and 10 seconds to add, the entries become 40 and 70 and timeLimit reaches 80;
    // the next line then sets it to 70. With an empty list it still ends at 70.
    ExtendTimeLimits(seconds);
    timeLimit = limit + seconds;
}

// Reads the stored progress, not goalReached, so it can be true before the goal is met in the
// current session.
bool GameplayDirector::HasCompletedGoal() { return ProgressStore::IsLevelCompleted(LevelName()); }

// True as soon as one time challenge passes; a level without any gives false.
bool GameplayDirector::HasDoneTimeChallenge()
{
    Ref<managed::String> level = LevelName();
    for (int32_t i = 0; i < challenges->get_Count(); ++i)
    {
        Ref<LevelChallenge> challenge = challenges->get_Item(i);
        if (!challenge || challenge->kind != LevelChallenge::kTimeKind)
            continue;
        // Needs both the stored mark and the present condition: a challenge achieved earlier but
        // not met now does not count, nor does one met now but not yet recorded.
        if (ProgressStore::IsObjectiveAchieved(level, challenge->GetNumber()) && challenge->IsMet())
            return true;
    }
    return false;
}

// Progress is stored and looked up under this name, so callers should use it and not build their
// own. Without a level context, the name of the loaded scene stands in.
Ref<managed::String> GameplayDirector::LevelName()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        return context->GetLevelNameOrLoaded();
    return ZelvoEngine::Application::get_loadedLevelName();
}
}  // namespace Game
