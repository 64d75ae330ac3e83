#pragma once
// The gameplay-video recorder: records what the game shows while a level runs. This system has no
// recorder: the default one says it is unsupported and does nothing. A test installs a scripted
// recorder (ScriptedVideoRecorder.h) to see the calls. Main thread only.
#include <string>

namespace videorecorder
{
class VideoRecorder
{
public:
    virtual ~VideoRecorder() = default;
    virtual bool IsSupported() = 0;
    virtual bool IsRecording() = 0;
    virtual bool IsPaused() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // One metadata entry of the recording.
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
    // Plays back the last finished recording (nothing when there is none).
    virtual void PlayLastRecording() = 0;
};

// The installed recorder: the unsupported one unless another was installed.
VideoRecorder& GetVideoRecorder();
// Installs a recorder (not owned; it must outlive its use); null puts the unsupported one back.
void SetVideoRecorder(VideoRecorder* recorder);
}  // namespace videorecorder
