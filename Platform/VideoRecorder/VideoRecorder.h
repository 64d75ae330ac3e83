#pragma once
// The gameplay-video recorder: records what the game shows while a level runs. The player installs
// one that records its presented frames into the save's folder and plays the last recording back
// (GameplayRecorder.h); until one is installed the default one says it is unsupported and does
// nothing. A test installs a scripted recorder (ScriptedVideoRecorder.h) to see the calls. While a
// recording is paused it is not recording: IsRecording is false and IsPaused true. Main thread only.
#include <functional>
#include <string>

#include "Platform/VideoRecorder/LastRecording.h"

namespace videorecorder
{
// What a replay says in the game's language: that there is no recording yet, and the line that
// tells what a recording shows (its level, time and stars) from its metadata. Unset, the
// recorder's own English words.
struct ReplayWords
{
    std::string noRecording;
    std::function<std::string(const RecordingMetadata&)> caption;
};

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
    // Plays back the last finished recording with what it shows (says so when there is none).
    virtual void PlayLastRecording() = 0;
    // The recorder's own view: the last recording with what it shows, or that there is none.
    virtual void ShowOwnView() = 0;
    // The words of the replays shown from now on.
    virtual void SetReplayWords(ReplayWords words) = 0;
    // For the recordings started afterwards: at most so many frames a second (0: every frame the
    // game shows), and pictures of half the size when reducedSize is 1.
    virtual void SetCaptureSettings(int framesPerSecond, int reducedSize) = 0;
};

// The installed recorder: the unsupported one unless another was installed.
VideoRecorder& GetVideoRecorder();
// Installs a recorder (not owned; it must outlive its use); null puts the unsupported one back.
void SetVideoRecorder(VideoRecorder* recorder);
}  // namespace videorecorder
