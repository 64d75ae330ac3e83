// The gameplay director's analytics reports (each a fresh map of text parameters under one event
// name, and nothing at all while the configuration turns analytics off) and its design-size
// achievement.
#include <initializer_list>
#include <utility>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Framework/DirectorText.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Services/GameAnalytics.h"
#include "Game/Services/StockItems.h"
#include "Game/Utility/LevelChallenge.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

namespace Game
{
using managed::Ref;
using managed::String;
using namespace directortext;
using Parameters = AnalyticsReporter::Parameters;

namespace directorreports
{
// Collects facts about the level, the design and the run as texts and hands them to the analytics
// services, with the level's name taken from the level context at the moment of the call. MapOf
// turns key and value pairs into the parameter map, and small helpers supply a fallback text or
// number where a source is absent. Events meant to go out once leave a marker in the local store
// and check it before the next send. Because values are read at call time, a caller has to report
// before it changes the level or the design.
constexpr const char* kLevelKey = "level";
constexpr const char* kCompletionKey = "completion";
constexpr const char* kResultKey = "result";
constexpr const char* kRunTimeKey = "run_time";
constexpr const char* kPartCountKey = "part_count";
constexpr const char* kProgressKey = "total_progress";
constexpr const char* kEditCountKey = "edits";
constexpr const char* kDesignKey = "design";
constexpr const char* kStockKey = "stock_left";

constexpr const char* kLevelStartedEvent = "level_started";
constexpr const char* kFirstPlayEvent = "level_first_play";
constexpr const char* kDesignStartedEvent = "design_started";
constexpr const char* kDesignClearedEvent = "design_cleared";
constexpr const char* kRunPausedEvent = "run_paused";
constexpr const char* kSolutionShownEvent = "solution_shown";
// Indexed by the same number as kPowerUpItems, from 0 for power-up A to 3 for D, so an entry added
// or moved here has to be added or moved there too.
constexpr const char* kPowerUpUsedEvents[4] = {"power_up_a_used", "power_up_b_used", "power_up_c_used", "power_up_d_used"};
constexpr const char* kLevelLeftEvent = "next_level";
constexpr const char* kLevelReplayedEvent = "level_replayed";
constexpr const char* kCompleteExitEvent = "exit_after_complete";
// The order matches the reached array in ReportMilestones. Each name is also part of its stored
// marker's key, so renaming one would let a milestone already reported go out again.
constexpr const char* kMilestoneEvents[3] = {"milestone_regular_levels", "milestone_main_content", "milestone_everything"};

// The completion code's pieces; the level-done piece is also the amount of an item-used report.
constexpr const char* kNotApplicable = "na";
constexpr const char* kLevelDone = "1";
constexpr const char* kLevelNotDone = "0";
constexpr const char* kFirstChallengeDone = "a";
constexpr const char* kSecondChallengeDone = "b";
// What a remembered value of the level-complete report reads when that report never stored it.
constexpr const char* kNotRemembered = "none";
// Part of a stored key: a changed prefix would make levels already played count as first plays
// again.
constexpr const char* kFirstPlayPrefix = "FirstPlay_";

// The item-used report's fixed entries.
constexpr const char* kItemCategory = "power_up";
constexpr const char* kUseKey = "use";
constexpr const char* kUseValue = "in_level";
constexpr const char* kSceneName = "gameplay";
constexpr int32_t kSolutionTokenItem = 43;
constexpr int32_t kPowerUpItems[4] = {44, 45, 46, 47};

constexpr const char* kDesignSizeAchievement = "DesignSize";

using Entries = std::initializer_list<std::pair<const char*, Ref<String>>>;

// The list only points at the caller's temporary array, which lives until the end of the calling
// statement. It is therefore read out here at once and must not be kept. A null value becomes an
// empty text, so its key still appears in the report; of two entries with the same key the later
// one wins.
Ref<Parameters> MapOf(Entries entries)
{
    Ref<Parameters> map = managed::New<Parameters>();
    for (const auto& [key, value] : entries)
        map->set_Item(Text(key), value ? value : String::Empty());
    return map;
}

void Send(const char* name, Entries entries) { AnalyticsReporter::LogEvent(Text(name), MapOf(entries)); }

// Empty without a level context, which leaves the level entry in the report but blank.
Ref<String> CurrentLevel()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->GetCurrentLevelName() : String::Empty();
}

Ref<String> Number(int32_t value) { return managed::Int32::ToString(value); }

// Falls back to a readable word instead of an empty text in three cases: no persistent map, no
// entry under the key, or an entry that holds null.
Ref<String> Remembered(const char* key)
{
    Ref<String> value;
    if (LevelCompleteReports::persistent && LevelCompleteReports::persistent->TryGetValue(Text(key), value) && value)
        return value;
    return Text(kNotRemembered);
}

int32_t PartCount(const Ref<Contraption>& design) { return design && design->parts ? design->parts->get_Count() : 0; }

// The overall progress: the stored per-level values summed over the catalogue (0 without it).
int32_t OverallProgress()
{
    // Both the store's instance and its level data must exist before the total is asked for.
    const bool hasLevelData = ProgressStore::Instance && ProgressStore::Instance->gameData;
    return hasLevelData ? ProgressStore::GetTotalCollectiblesFound() : 0;
}

// The event's own name is appended whole, so "milestone_main_content" is remembered under
// "Milestone_milestone_main_content".
Ref<String> MilestoneKey(const char* event) { return Text((std::string("Milestone_") + event).c_str()); }
}  // namespace directorreports

using namespace directorreports;

// One digit for completion, then a letter for each of the first two challenges achieved. A
// completed level with only the first challenge done gives "1a", an uncompleted one with only the
// second gives "0b", and a completed one with both gives "1ab".
Ref<String> GameplayDirector::GetCompletionCode()
{
    // The code needs two challenges to describe, so a shorter list gives "na" just as sandbox mode
    // does. Further challenges beyond the second are ignored.
    if (sandboxMode || !challenges || challenges->get_Count() < 2)
        return Text(kNotApplicable);
    const Ref<String> level = LevelName();
    std::string code = ProgressStore::IsLevelCompleted(level) ? kLevelDone : kLevelNotDone;
    const char* pieces[2] = {kFirstChallengeDone, kSecondChallengeDone};
    // The position in the list picks the letter, while the challenge's own number picks the stored
    // objective. A null challenge adds no letter, so it reads like one not achieved.
    for (int32_t i = 0; i < 2; ++i)
        if (Ref<LevelChallenge> challenge = challenges->get_Item(i);
            challenge && ProgressStore::IsObjectiveAchieved(level, challenge->GetNumber()))
            code += pieces[i];
    return String::FromUtf8(code);
}

void GameplayDirector::ReportLevelStarted()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(kLevelStartedEvent,
         {{kLevelKey, CurrentLevel()}, {kCompletionKey, GetCompletionCode()}, {kProgressKey, Number(OverallProgress())}});
}

// Sends up to two events: the first play of the level, once per local store, and then the start of
// the design on every call.
void GameplayDirector::ReportDesignStarted()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    const Ref<String> level = CurrentLevel();
    const Ref<String> firstPlayKey = Joined(kFirstPlayPrefix, level);
    // With analytics off the method has already returned, so no marker is written and the first
    // play is reported on the first later call with analytics on.
    if (ProgressStore::GetInt(firstPlayKey, 0, ProgressStore::LocalStore, nullptr) == 0)
    {
        Send(kFirstPlayEvent, {{kLevelKey, level}});
        ProgressStore::SetInt(firstPlayKey, 1, ProgressStore::LocalStore);
    }
    Send(kDesignStartedEvent, {{kLevelKey, level},
                               {kPartCountKey, Number(PartCount(designContraption))},
                               {kEditCountKey, Number(constructionUi ? constructionUi->get_EditCount() : 0)},
                               {kDesignKey, designContraption ? designContraption->GetSummaryText() : String::Empty()}});
}

// Independent of the analytics switch: it needs only an achievement reporter that already exists,
// and asking get_IsInstantiated first keeps this method from reaching for an instance that is not
// there.
void GameplayDirector::ReportDesignSizeAchievement()
{
    if (!AchievementReporter::get_IsInstantiated())
        return;
    // The part count is taken now and travels inside the check object, so later changes to the
    // design do not alter what the reporter tests. No design counts as 0 parts.
    Ref<CountThresholdCheck> check = managed::New<CountThresholdCheck>(PartCount(designContraption));
    AchievementReporter::get_Instance()->ReportProgressChecked(
        Text(kDesignSizeAchievement), AchievementReporter::ThresholdCheck::FromMethod(check, &CountThresholdCheck::IsReached),
        100.0);
}

// The caller supplies both names. The run time is the clock kept by Update, which starts only once
// the first part has moved far enough, so a run that hardly moved reports 0.
void GameplayDirector::ReportWithRunTime(Ref<String> eventName, Ref<String> levelName)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    AnalyticsReporter::LogEvent(eventName, MapOf({{kLevelKey, levelName}, {kRunTimeKey, managed::Single::ToString(runTime)}}));
}

void GameplayDirector::ReportWithLevel(Ref<String> eventName, Ref<String> levelName)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    AnalyticsReporter::LogEvent(eventName, MapOf({{kLevelKey, levelName}}));
}

void GameplayDirector::ReportDesignCleared()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(kDesignClearedEvent, {{kLevelKey, CurrentLevel()}, {kPartCountKey, Number(PartCount(designContraption))}});
}

void GameplayDirector::ReportRunPaused()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(kRunPausedEvent, {{kLevelKey, CurrentLevel()}, {kRunTimeKey, managed::Single::ToString(runTime)}});
}

// Produces two reports, the event with the remaining stock and a general item-used report for the
// token.
void GameplayDirector::ReportSolutionShown()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(kSolutionShownEvent, {{kLevelKey, CurrentLevel()},
                               {kCompletionKey, GetCompletionCode()},
                               {kStockKey, Number(ProgressStore::GetConsumable1())}});
    ReportItemUsed(kSolutionTokenItem);
}

// The argument indexes two arrays directly and must be 0 to 3. For example 2 sends
// "power_up_c_used" and then reports item 46 as used.
void GameplayDirector::ReportPowerUpUsed(int32_t which, int32_t stockLeft)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(kPowerUpUsedEvents[which],
         {{kLevelKey, CurrentLevel()}, {kCompletionKey, GetCompletionCode()}, {kStockKey, Number(stockLeft)}});
    ReportItemUsed(kPowerUpItems[which]);
}

// The stock numbers do not follow the letters: A, B, C and D read consumables 3, 4, 5 and 2, the
// same pairing SwitchContraptionSlot uses for its refunds. The stock is read at the call, so it
// has to be reduced beforehand to count as what is left.
void GameplayDirector::ReportPowerUpAUsed() { ReportPowerUpUsed(0, ProgressStore::GetConsumable3()); }
void GameplayDirector::ReportPowerUpBUsed() { ReportPowerUpUsed(1, ProgressStore::GetConsumable4()); }
void GameplayDirector::ReportPowerUpCUsed() { ReportPowerUpUsed(2, ProgressStore::GetConsumable5()); }
void GameplayDirector::ReportPowerUpDUsed() { ReportPowerUpUsed(3, ProgressStore::GetConsumable2()); }

void GameplayDirector::ReportItemUsed(int32_t itemCode)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    // This report goes through GameAnalytics rather than AnalyticsReporter and uses that class's
    // key constants, including its own kLevelKey for the level.
    GameAnalytics::ReportItemsUsed(MapOf({{GameAnalytics::kItemKey, StockItems::AnalyticsName(itemCode)},
                                          {GameAnalytics::kCategoryKey, Text(kItemCategory)},
                                          {GameAnalytics::kAmountKey, Text(kLevelDone)},
                                          {kUseKey, Text(kUseValue)},
                                          {GameAnalytics::kSceneKey, Text(kSceneName)},
                                          {GameAnalytics::kLevelKey, CurrentLevel()}}));
}

// Each milestone is judged by itself, so one call can send several events, and one that is not
// reached does not hold back those after it.
void GameplayDirector::ReportMilestones()
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    const bool reached[3] = {LevelProgress::IsMilestone1Reached(), LevelProgress::IsMilestone2Reached(),
                             LevelProgress::IsMilestone3Reached()};
    for (int32_t i = 0; i < 3; ++i)
    {
        const Ref<String> key = MilestoneKey(kMilestoneEvents[i]);
        // Skips a milestone not yet reached as well as one already reported; only the second case
        // depends on the stored marker.
        if (!reached[i] || ProgressStore::GetBool(key, false, ProgressStore::LocalStore, nullptr))
            continue;
        AnalyticsReporter::LogSimpleEvent(Text(kMilestoneEvents[i]));
        ProgressStore::SetBool(key, true, ProgressStore::LocalStore);
    }
}

// Shared by the three ways out of a finished level. The completion and result entries are the
// patterns the level-complete report remembered, not a fresh GetCompletionCode, so the event can
// show the state before and after the run.
void GameplayDirector::ReportLevelEnd(const char* eventName)
{
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    Send(eventName, {{kLevelKey, CurrentLevel()},
                     {kCompletionKey, Remembered(LevelCompleteReports::kPreviousPatternKey)},
                     {kResultKey, Remembered(LevelCompleteReports::kNewPatternKey)},
                     {kRunTimeKey, managed::Single::ToString(runTime)}});
}

void GameplayDirector::ReportLevelLeft() { ReportLevelEnd(kLevelLeftEvent); }
void GameplayDirector::ReportLevelReplayed() { ReportLevelEnd(kLevelReplayedEvent); }
void GameplayDirector::ReportCompleteExit() { ReportLevelEnd(kCompleteExitEvent); }

void GameplayDirector::ShowNextLevelEffect()
{
    // Must come before AdvanceToNextLevel: the report reads the level's name from the context,
    // which would otherwise already have moved on.
    ReportLevelLeft();
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<ZelvoEngine::Camera> camera = ZelvoEngine::Camera::get_main();
    if (data && data->cameraFrontPrefab && camera)
    {
        Ref<ZelvoEngine::Transform> view = camera->get_transform();
        // The effect is placed one forward vector ahead of the main camera and keeps the identity
        // rotation instead of turning with the view. Without registry, prefab or camera it is
        // skipped, but the level still advances.
        ZelvoEngine::Object::Instantiate(data->cameraFrontPrefab.Get(), view->get_position() + view->get_forward(),
                                         ZelvoEngine::Quaternion::get_identity());
    }
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->AdvanceToNextLevel();
}
}  // namespace Game
