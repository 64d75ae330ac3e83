// LevelCompleteScreen's interactive side: the back key, the goal rows, the buttons of the bar and
// the reports of a finished level.
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Menus/FloatAboveCheck.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/Services/RecordingReplayWords.h"
#include "Game/Services/SpecialLevelBundle.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/VideoRecorder/VideoRecorder.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
constexpr int32_t kScreenBackKey = 27;
constexpr int32_t kScreenBackEvent = UiEvent::ExitLevel;
constexpr int32_t kScreenGoalInfoEvent = UiEvent::OpenPrompt;
constexpr int32_t kAchievementKind32 = 32;
constexpr int32_t kAchievementKind42 = 42;
constexpr int32_t kAchievementKind24 = 24;
constexpr int32_t kAchievementKind10 = 10;
const char* const kScreenKind32CounterKey = "levels_with_kind32";
const char* const kScreenKind42CounterKey = "levels_with_kind42";
const char* const kScreenKind32Achievements[2] = {"kind32_levels_a", "kind32_levels_b"};
const char* const kScreenKind42Achievement = "kind42_level";
const char* const kScreenPlainPartsAchievement = "plain_parts_level";
const char* const kScreenRunLevelsCounterKey = "levels_with_run";
const char* const kScreenRunLevelsAchievement = "run_levels";
const char* const kScreenPilotAloneAchievement = "pilot_unheld_level";
const char* const kScreenDistanceAchievementsA[3] = {"pilot_distance_a1", "pilot_distance_a2", "pilot_distance_a3"};
const char* const kScreenDistanceAchievementsB[3] = {"pilot_distance_b1", "pilot_distance_b2", "pilot_distance_b3"};

// Reports the achievement as fully done (100). An empty or null id is skipped, so an episode entry
// may leave any of its achievements unset.
void ReportScreenAchievement(const Ref<AchievementReporter>& reporter, const Ref<String>& id)
{
    if (!managed::IsNullOrEmpty(id))
        reporter->ReportProgress(id, 100);
}

// The achievements of the episode the level belongs to: finished, all levels three-starred, all
// bonus levels three-starred.
void ReportEpisodeAchievements(const Ref<AchievementReporter>& reporter)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameDataRegistry::Episodes> episodes = data ? data->get_Episodes() : nullptr;
    if (!context || !episodes)
        return;
    // The level's return scene is the key by which its episode is found in the game data; an
    // episode whose key differs reports nothing.
    const Ref<String> episode = context->get_ReturnScene();
    for (int32_t i = 0; i < episodes->get_Count(); ++i)
    {
        Ref<LevelList> entry = episodes->get_Item(i);
        if (!entry || !managed::StringEquals(entry->get_Key(), episode))
            continue;
        // The three conditions are tested independently, so one finished level can report the
        // finish, three-star and bonus achievements together.
        if (context->IsLastRegularLevel())
            ReportScreenAchievement(reporter, entry->finishAchievement);
        if (context->IsEpisodeThreeStarred())
            ReportScreenAchievement(reporter, entry->threeStarAchievement);
        if (context->AllBonusLevelsThreeStars())
            ReportScreenAchievement(reporter, entry->bonusAchievement);
    }
}

Ref<String> ActionText(const char* text) { return String::FromUtf8(text); }

// Each call makes a new handler, so removing the listener relies on handlers being matched by
// their screen and method, not by being the same object.
Ref<UiEventHub::KeyHandler> ScreenInputHandler(LevelCompleteScreen* screen)
{
    return UiEventHub::KeyHandler::FromMethod(Ref<LevelCompleteScreen>(screen), &LevelCompleteScreen::OnInputKey);
}

// The stored counter + 1, stored again; the new value.
int32_t RaiseLevelCounter(const char* key)
{
    // A counter that was never stored reads as 0, so the first raise stores and returns 1. Every
    // call counts, so a finished level must raise a given counter only once.
    const int32_t value = ProgressStore::GetInt(ActionText(key), 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetIntCounter(ActionText(key), value, ProgressStore::LocalStore);
    return value;
}

}  // namespace

void LevelCompleteScreen::OnEnable()
{
    UiEventHub::AddInputListener(ScreenInputHandler(this));
    // PlayStarCountJingle sets jingleObject once its sound has started; when the screen is enabled
    // again after that, the same sound plays from here.
    if (jingleObject)
        if (Ref<ZelvoEngine::AudioSource> source = jingleObject->GetComponent<ZelvoEngine::AudioSource>())
            source->Play();
    FloatingMarker::PlaceAt(get_transform(), 1, false);
}

void LevelCompleteScreen::OnDisable()
{
    UiEventHub::RemoveInputListener(ScreenInputHandler(this));
    // Its title coroutine ends with the screen: the banners it held go on.
    HoldBannersForTitle(false);
}

void LevelCompleteScreen::OnDestroy() { LevelCompleteReports::ForgetPersistent(); }

// Returns whether an overlay dialog is open. While one is open the back key sends no exit event,
// so the level is not left from underneath the dialog.
bool LevelCompleteScreen::OnInputEvent(int32_t code)
{
    Ref<OverlayDialog> overlay = ZelvoEngine::Object::FindObjectOfType<OverlayDialog>();
    const bool open = overlay && overlay->get_IsOpen();
    if (code == kScreenBackKey && !open)
        TypedEventHub<UiEvent>::Send(UiEvent(kScreenBackEvent));
    return open;
}

// The index arrives as text. Rows 2 and 3 are the challenges at list positions 0 and 1; any other
// number, and a null or unreadable text, stands for the level's main goal.
void LevelCompleteScreen::OnGoalRowPressed(Ref<String> index)
{
    int32_t n = 0;
    if (!index || !managed::Int32::TryParse(index, n))
        n = 0;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (n == 2 || n == 3)
    {
        // With one challenge in the list, row 2 gives 0 and passes, while row 3 gives 1, which is
        // not below the count, and the press does nothing.
        if (n - 2 >= challenges->get_Count() || !director)
            return;
        // The target is stored before the event is sent, so whoever handles the event finds the
        // right goal in the director.
        director->goalInfoTarget = challenges->get_Item(n - 2)->reference;
        TypedEventHub<UiEvent>::Send(UiEvent(kScreenGoalInfoEvent));
        return;
    }
    if (!director)
        return;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    // The default icon is the fallback; goal item A takes precedence over B when the director has
    // both. Without game data the target is null and the event is still sent.
    Ref<ZelvoEngine::Object> info = data ? data->goalIconDefault : nullptr;
    if (data && director->HasGoalItemA())
        info = data->goalIconA;
    else if (data && director->HasGoalItemB())
        info = data->goalIconB;
    director->goalInfoTarget = info;
    TypedEventHub<UiEvent>::Send(UiEvent(kScreenGoalInfoEvent));
}

void LevelCompleteScreen::LogLevelChosen(Ref<String> chosen)
{
    LevelCompleteReports::LevelChosen(chosen, LevelResultStore::LevelKey(), LevelResultStore::TotalStars());
}

void LevelCompleteScreen::PlayNextLevel()
{
    // The choice is logged before the event goes out, so the level key and star total in the log
    // are read while the finished level is still the current one.
    LogLevelChosen(ActionText(LevelCompleteReports::kNextLevelChoice));
    TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::NextLevel));
}

void LevelCompleteScreen::ReplayLevel() { TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::ReplayLevel)); }

void LevelCompleteScreen::PlayLevel(Ref<String> level)
{
    LogLevelChosen(level);
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayLevelNamed(level);
}

void LevelCompleteScreen::GoToLevelSelect()
{
    LogLevelChosen(ActionText(LevelCompleteReports::kLevelSelectChoice));
    TypedEventHub<UiEvent>::Send(UiEvent(UiEvent::ExitLevel));
}

// The choice is logged here once, whether or not the bundle is loaded. If it is not, the coroutine
// loads it and starts the level itself, so this method returns without touching the context.
void LevelCompleteScreen::PlaySpecialLevel(Ref<String> level)
{
    LogLevelChosen(level);
    if (!SpecialLevelBundle::IsLoaded())
    {
        StartCoroutine(LoadSpecialLevelWhenReady(level));
        return;
    }
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlaySpecialLevel(level);
}

void LevelCompleteScreen::PlayCutscene()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayEndingCutscene();
}

void LevelCompleteScreen::PlayAlternateCutscene()
{
    if (Ref<LevelContext> context = LevelContext::get_Instance())
        context->PlayMidCutscene(false);
}

void LevelCompleteScreen::PlayLastRecording()
{
    RecordingReplayWords::Give();
    videorecorder::GetVideoRecorder().PlayLastRecording();
}

// Reports the finish with the old and new result patterns. The summary comes from the design
// contraption, not the running one; a missing director or design is reported as empty text.
void LevelCompleteScreen::ReportLevelComplete(Ref<String> previousPattern, Ref<String> newPattern)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> built = director ? director->designContraption : nullptr;
    LevelCompleteReports::LevelComplete(LevelResultStore::LevelKey(), previousPattern, newPattern,
                                        director ? managed::Single::ToString(director->get_FinishTime()) : String::Empty(),
                                        built ? built->GetSummaryText() : String::Empty());
}

// Works with two contraptions: the running one for what happened in the run, and the design for
// what the player built. Each may be missing, and its checks are then skipped. The stored counters
// rise on each call, so call it once per finished level.
void LevelCompleteScreen::ReportLevelAchievements()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    if (!director || !reporter)
        return;
    ReportEpisodeAchievements(reporter);
    Ref<Contraption> running = director->get_Contraption();
    // The counter is raised first and the new value is what the threshold check receives, so the
    // level just finished is already included.
    if (running && running->HasPartOfKind(kAchievementKind32))
        managed::New<CountThresholdCheck>(RaiseLevelCounter(kScreenKind32CounterKey))->Report({kScreenKind32Achievements[0], kScreenKind32Achievements[1]});
    if (running && running->HasPartOfKind(kAchievementKind42))
    {
        // Here the count is only kept; the achievement itself is reported complete at the first
        // such level.
        RaiseLevelCounter(kScreenKind42CounterKey);
        reporter->ReportProgress(ActionText(kScreenKind42Achievement), 100);
    }
    if (running && !running->get_SecondFlag())
        managed::New<CountThresholdCheck>(RaiseLevelCounter(kScreenRunLevelsCounterKey))->Report({kScreenRunLevelsAchievement});
    Ref<Contraption> built = director->designContraption;
    if (built && built->parts)
    {
        // The design passes when these three kinds account for all of its parts and kind 24 is
        // among them. For example, one part of kind 24, three of kind 10 and one of kind 32 make 5
        // of 5; a sixth part of another kind gives 5 of 6 and fails.
        const int32_t plain = built->CountPartsOfKind(kAchievementKind24) + built->CountPartsOfKind(kAchievementKind10) +
                              built->CountPartsOfKind(kAchievementKind32);
        if (plain >= built->parts->get_Count() && built->HasPartOfKind(kAchievementKind24))
            reporter->ReportProgress(ActionText(kScreenPlainPartsAchievement), 100);
    }
    // Looks at the design's core part: it earns the achievement only when it was built without a
    // holder.
    if (Ref<PartBase> core = built && built->parts ? built->FindCorePart() : nullptr; core && !core->holder)
        reporter->ReportProgress(ActionText(kScreenPilotAloneAchievement), 100);
    Ref<PartBase> runningCore = running && running->parts ? running->FindCorePart() : nullptr;
    // The cast gives null when the running core part is not a Pilot, and then neither the
    // distances nor their achievements are touched.
    if (Ref<Pilot> pilot = managed::As<Pilot>(runningCore))
    {
        // Both distances are stored under the pilot's own keys; the checks that follow use the
        // distance alone.
        ProgressStore::SetFloatCounter(ActionText(Pilot::kDistanceAloneKey), pilot->GetDistanceAlone(), ProgressStore::LocalStore);
        ProgressStore::SetFloatCounter(ActionText(Pilot::kDistanceAboardKey), pilot->GetDistanceAboard(), ProgressStore::LocalStore);
        Ref<FloatAboveCheck> check = managed::New<FloatAboveCheck>(pilot->GetDistanceAlone());
        check->Report({kScreenDistanceAchievementsA[0], kScreenDistanceAchievementsA[1], kScreenDistanceAchievementsA[2]});
        check->Report({kScreenDistanceAchievementsB[0], kScreenDistanceAchievementsB[1], kScreenDistanceAchievementsB[2]});
    }
}
}  // namespace Game
