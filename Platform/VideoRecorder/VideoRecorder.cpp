/*
 * Keeps one process-wide pointer to the installed recorder and falls back to a static recorder
 * that does nothing, so callers get a usable reference without a null check.
 */
#include "Platform/VideoRecorder/VideoRecorder.h"

namespace videorecorder
{
namespace
{
class UnsupportedVideoRecorder final : public VideoRecorder
{
public:
    bool IsSupported() override { return false; }
    bool IsRecording() override { return false; }
    bool IsPaused() override { return false; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void SetMetadata(const std::string&, const std::string&) override {}
    void PlayLastRecording() override {}
    void ShowOwnView() override {}
    void SetReplayWords(ReplayWords) override {}
    void SetCaptureSettings(int, int) override {}
};

UnsupportedVideoRecorder s_Unsupported;
VideoRecorder* s_Installed = nullptr;
}  // namespace

// The choice is made at each call: a reference kept from before SetVideoRecorder still names the
// earlier recorder.
VideoRecorder& GetVideoRecorder() { return s_Installed ? *s_Installed : s_Unsupported; }

void SetVideoRecorder(VideoRecorder* recorder) { s_Installed = recorder; }
}  // namespace videorecorder
