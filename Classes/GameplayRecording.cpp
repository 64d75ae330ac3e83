/*
 * Owns the player's single gameplay recorder and connects it to the engine: log lines, save
 * folder, frame rate, replay view and presented frames. InstallGameplayRecorder must run first;
 * without a recorder, frames are ignored and the queries answer false.
 */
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
    // A fixed step of 0.02 gives 50 frames per second; the test for a positive step keeps the
    // division away from zero.
    if (time != nullptr && time->IsFixedDeltaMode() && time->GetFixedDeltaStep() > 0.0)
        return 1.0 / time->GetFixedDeltaStep();
    // The interval counts 60ths of a second, so an interval of 2 gives 30 frames per second.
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
    // Copied so that the lambda does not refer to the caller's options, which may be gone when the
    // recorder asks for the rate.
    const bool headless = options.headless;
    settings.framesPerSecond = [headless] { return FramesPerSecond(headless); };
    settings.replayParent = [] { return GetRootView(); };
    g_Recorder = std::make_unique<videorecorder::GameplayRecorder>(std::move(settings));
}

void RemoveGameplayRecorder()
{
    // The recorder goes before the log sink, so lines it writes while finishing still reach the
    // engine's log.
    g_Recorder.reset();
    videorecorder::SetRecorderLogSink(nullptr);
}

bool GameplayRecorderWantsFrames() { return g_Recorder && g_Recorder->WantsFrames(); }

void OfferPresentedFrame(gles::DrawableLayer& layer, const gles::DrawableLayer::Image& image)
{
    if (!g_Recorder || !g_Recorder->WantsFrames())
        return;
    // Size and row order are read before the layer gives up its pixels, so they do not depend on
    // what the image holds afterwards.
    const int width = image.width, height = image.height;
    const bool bottomRowFirst = image.bottomRowFirst;
    // A copy of a frame costs the presenting thread a good part of what recording adds to it.
    std::vector<uint8_t> pixels = g_Recorder->TakeSpareBuffer(image.rgba.size());
    // An empty buffer means there is none to swap in; then, or when the layer declines, the
    // recorder is shown the image's own pixels instead.
    if (!pixels.empty() && layer.TakePresentedPixels(pixels))
        g_Recorder->OnFrameHandedOver(std::move(pixels), width, height, bottomRowFirst);
    else
        g_Recorder->OnFramePresented(videorecorder::PresentedFrame{image.rgba.data(), width, height, bottomRowFirst});
}

bool PressBackOnGameplayReplay() { return g_Recorder && g_Recorder->GetReplay().PressBack(); }
