// LevelCompleteScreen's interactive side: the back key, the goal rows, the buttons of the bar and
// the reports of a finished level.
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/LevelCompleteReports.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Menus/LevelResultStore.h"
#include "Game/MenusTwo/FloatingMarker.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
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

Ref<String> ActionText(const char* text) { return String::FromUtf8(text); }

Ref<UiEventHub::KeyHandler> ScreenInputHandler(LevelCompleteScreen* screen)
{
    return UiEventHub::KeyHandler::FromMethod(Ref<LevelCompleteScreen>(screen), &LevelCompleteScreen::OnInputKey);
}

// The stored counter + 1, stored again; the new value.
int32_t RaiseLevelCounter(const char* key)
{
    const int32_t value = ProgressStore::GetInt(ActionText(key), 0, ProgressStore::LocalStore, nullptr) + 1;
    ProgressStore::SetInt(ActionText(key), value, ProgressStore::LocalStore);
    return value;
}

}  // namespace

void LevelCompleteScreen::OnEnable()
{
    UiEventHub::AddInputListener(ScreenInputHandler(this));
    if (jingleObject)
        if (Ref<ZelvoEngine::AudioSource> source = jingleObject->GetComponent<ZelvoEngine::AudioSource>())
            source->Play();
    FloatingMarker::PlaceAt(get_transform(), 1, false);
}

void LevelCompleteScreen::OnDisable() { UiEventHub::RemoveInputListener(ScreenInputHandler(this)); }

void LevelCompleteScreen::OnDestroy() { LevelCompleteReports::ForgetPersistent(); }

bool LevelCompleteScreen::OnInputEvent(int32_t code)
{
    Ref<OverlayDialog> overlay = ZelvoEngine::Object::FindObjectOfType<OverlayDialog>();
    const bool open = overlay && overlay->get_IsOpen();
    if (code == kScreenBackKey && !open)
        TypedEventHub<UiEvent>::Send(UiEvent(kScreenBackEvent));
    return open;
}

void LevelCompleteScreen::OnGoalRowPressed(Ref<String> index)
{
    int32_t n = 0;
    if (!index || !managed::Int32::TryParse(index, n))
        n = 0;
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (n == 2 || n == 3)
    {
        if (n - 2 >= challenges->get_Count() || !director)
            return;
        director->goalInfoTarget = challenges->get_Item(n - 2)->reference;
        TypedEventHub<UiEvent>::Send(UiEvent(kScreenGoalInfoEvent));
        return;
    }
    if (!director)
        return;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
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

// The special levels' scenes are in the game's data here, so no bundle has to be loaded first.
void LevelCompleteScreen::PlaySpecialLevel(Ref<String> level)
{
    LogLevelChosen(level);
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

void LevelCompleteScreen::PlayLastRecording() { videorecorder::GetVideoRecorder().PlayLastRecording(); }

void LevelCompleteScreen::ReportLevelComplete(Ref<String> previousPattern, Ref<String> newPattern)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<Contraption> built = director ? director->designContraption : nullptr;
    LevelCompleteReports::LevelComplete(LevelResultStore::LevelKey(), previousPattern, newPattern,
                                        director ? managed::Single::ToString(director->get_FinishTime()) : String::Empty(),
                                        built ? built->GetSummaryText() : String::Empty());
}

void LevelCompleteScreen::ReportLevelAchievements()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    if (!director || !reporter)
        return;
    Ref<Contraption> running = director->get_Contraption();
    if (running && running->HasPartOfKind(kAchievementKind32))
        managed::New<CountThresholdCheck>(RaiseLevelCounter(kScreenKind32CounterKey))->Report({kScreenKind32Achievements[0], kScreenKind32Achievements[1]});
    if (running && running->HasPartOfKind(kAchievementKind42))
    {
        RaiseLevelCounter(kScreenKind42CounterKey);
        reporter->ReportProgress(ActionText(kScreenKind42Achievement), 100);
    }
    if (running && !running->get_SecondFlag())
        managed::New<CountThresholdCheck>(RaiseLevelCounter(kScreenRunLevelsCounterKey))->Report({kScreenRunLevelsAchievement});
    Ref<Contraption> built = director->designContraption;
    if (built && built->parts)
    {
        const int32_t plain = built->CountPartsOfKind(kAchievementKind24) + built->CountPartsOfKind(kAchievementKind10) +
                              built->CountPartsOfKind(kAchievementKind32);
        if (plain >= built->parts->get_Count() && built->HasPartOfKind(kAchievementKind24))
            reporter->ReportProgress(ActionText(kScreenPlainPartsAchievement), 100);
    }
}
}  // namespace Game
