/*
 * Drives the shared video recorder from one button and keeps the button's look in step with it. A
 * press picks start, pause or resume from the recorder's own state, not from the look shown. The
 * look is remembered in one flag, which the widget's update compares with the recorder to catch
 * changes made elsewhere.
 */
#include "Game/Menus/RecordButton.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/NamedListLookup.h"
#include "Platform/VideoRecorder/VideoRecorder.h"

MANAGED_REGISTER(Game::RecordButton, Game::kGameImage, "", "RecordButton")
{
    MANAGED_FIELD(iconSet);
    MANAGED_FIELD(pauseLookShown).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(RefreshLook);
    MANAGED_METHOD(OnPressed);
}

namespace Game
{
using managed::Ref;
using managed::String;

void RecordButton::Awake() { iconSet = get_gameObject()->GetComponent<NamedListLookup>(); }

bool RecordButton::RecordingRuns()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    return recorder.IsRecording() && !recorder.IsPaused();
}

void RecordButton::RefreshLook()
{
    // The flag is stored even without an icon set; otherwise the update would see a difference and
    // refresh again each time.
    pauseLookShown = RecordingRuns();
    if (iconSet)
        iconSet->FindByName(String::FromUtf8(pauseLookShown ? kPauseLook : kRecordLook));
}

void RecordButton::OnWidgetUpdate()
{
    if (RecordingRuns() != pauseLookShown)
        RefreshLook();
}

void RecordButton::LogRunEvent(const char* eventName)
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // Without a director the event is dropped; without a level context it goes out with an empty
    // level name.
    if (director)
        director->ReportWithRunTime(String::FromUtf8(eventName), context ? context->GetCurrentLevelName() : String::Empty());
}

void RecordButton::OnPressed()
{
    videorecorder::VideoRecorder& recorder = videorecorder::GetVideoRecorder();
    // A paused recording is one that is not recording now.
    if (recorder.IsRecording() || recorder.IsPaused())
    {
        if (recorder.IsPaused())
        {
            LogRunEvent(kResumeEvent);
            recorder.Resume();
        }
        else
        {
            LogRunEvent(kPauseEvent);
            recorder.Pause();
        }
    }
    else
    {
        // A first start reports under the resume event's name too.
        LogRunEvent(kResumeEvent);
        // Only a fresh start marks the level context as having a recording; resuming leaves the
        // mark as it is.
        if (Ref<LevelContext> context = LevelContext::get_Instance())
            context->set_HasRecording(true);
        recorder.Start();
        if (AchievementReporter::get_IsInstantiated())
            AchievementReporter::get_Instance()->ReportProgress(String::FromUtf8(kAchievementId), 100.0);
    }
    // Refreshing here shows the new state at once instead of at the next update.
    RefreshLook();
}

void RecordButton::OnChainPress()
{
    UiWidget::OnChainPress();
    OnPressed();
}
}  // namespace Game
