#include "Classes/GameplayRecording.h"

#include <memory>

#include "Classes/EngineEntryPoints.h"
#include "Classes/FrameInterval.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Platform/VideoRecorder/GameplayRecorder.h"
#include "Platform/VideoRecorder/RecorderLog.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
std::unique_ptr<videorecorder::GameplayRecorder> g_Recorder;

void LogRecorderLine(bool fault, const char* line)
{
    if (fault)
        ErrorString(line);
    else
        ConsolePrintf("%s\n", line);
}

// The player's frame rate when a recording starts: the engine's fixed step when it has one.
double FramesPerSecond(bool headless)
{
    const TimeManager* time = GetTimeManager();
    if (time != nullptr && time->IsFixedDeltaMode() && time->GetFixedDeltaStep() > 0.0)
        return 1.0 / time->GetFixedDeltaStep();
    return headless ? 60.0 : 60.0 / FrameIntervalForStartup(GetDisplayLinkTargetFrameRate());
}
}  // namespace

void InstallGameplayRecorder(const GameplayRecordingOptions& options)
{
    if (g_Recorder)
        return;
    videorecorder::SetRecorderLogSink(&LogRecorderLine);
    videorecorder::RecorderSettings settings;
    settings.folder = uikit::GetUserDirectory(uikit::kDocumentDirectory);
    settings.session.waitWhenFull = options.headless;
    const bool headless = options.headless;
    settings.framesPerSecond = [headless] { return FramesPerSecond(headless); };
    settings.replayParent = [] { return GetRootView(); };
    g_Recorder = std::make_unique<videorecorder::GameplayRecorder>(std::move(settings));
}

void RemoveGameplayRecorder()
{
    g_Recorder.reset();
    videorecorder::SetRecorderLogSink(nullptr);
}

bool GameplayRecorderWantsFrames() { return g_Recorder && g_Recorder->WantsFrames(); }

void OfferPresentedFrame(const uint8_t* rgba, int width, int height, bool bottomRowFirst)
{
    if (g_Recorder)
        g_Recorder->OnFramePresented(videorecorder::PresentedFrame{rgba, width, height, bottomRowFirst});
}

bool PressBackOnGameplayReplay() { return g_Recorder && g_Recorder->GetReplay().PressBack(); }
