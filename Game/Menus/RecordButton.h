#pragma once
// RecordButton: the in-level button that starts, pauses and resumes the gameplay-video recording.
// Its look (an entry of the look-up on its object) shows what a press would do: the pause look
// while a recording runs, the record look otherwise, also once the recording was stopped or paused
// elsewhere (building begins, the results, leaving the level). Every press is reported as a run
// event.
#include "Game/Utility/UiWidget.h"

namespace Game
{
class NamedListLookup;

class RecordButton : public UiWidget
{
    MANAGED_CLASS(RecordButton, UiWidget)
public:
    static constexpr const char* kRecordLook = "Record";
    static constexpr const char* kPauseLook = "Pause";
    static constexpr const char* kResumeEvent = "recording_resumed";
    static constexpr const char* kPauseEvent = "recording_paused";
    static constexpr const char* kAchievementId = "RecordingStarted";

    managed::Ref<NamedListLookup> iconSet;
    // The look shown is the pause look.
    bool pauseLookShown = false;

    void Awake();
    void RefreshLook();
    void OnPressed();
    // The press: the widget's own, then the recording.
    void OnChainPress() override;

protected:
    void OnWidgetStart() override { RefreshLook(); }
    void OnWidgetUpdate() override;

private:
    static bool RecordingRuns();
    void LogRunEvent(const char* eventName);
};
}  // namespace Game
