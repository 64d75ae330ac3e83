#pragma once
// The recorder the player installs: it records the frames the game presents (handed to it by the
// thread that presents them) into the save's folder, one last recording kept there, and plays the
// last one back full screen (RecordingReplay.h). Each frame is copied into a bounded queue and
// encoded on a worker (RecordingSession.h); a frame that finds the queue full is left out and the
// frame before it shows on in its place, so the recording keeps the game's time. Paused, the
// frames presented are left out altogether. Stop hands the metadata set so far to the worker,
// which finishes the file in the background; the next start, a replay and the recorder's end wait
// for it. What stopped a recording (its limits, a full disk) and how many frames it dropped go to
// the recorder's log (RecorderLog.h). Installs itself while it lives. Its calls are the main
// thread's, but for OnFramePresented, which any one thread may call.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/VideoRecorder/FrameScaler.h"
#include "Platform/VideoRecorder/LastRecording.h"
#include "Platform/VideoRecorder/RecordingReplay.h"
#include "Platform/VideoRecorder/RecordingSession.h"
#include "Platform/VideoRecorder/VideoRecorder.h"

namespace videorecorder
{
struct RecorderSettings
{
    // The save's folder; the recording and its metadata go there.
    std::string folder;
    // The pictures' largest size, the encoder's rate, the queue and the limits (the frame rate and
    // the halving are set at each start).
    SessionSettings session;
    // The frames a second the game presents, asked at each start; 60 when not given.
    std::function<double()> framesPerSecond;
    ReplayParent replayParent;
};

class GameplayRecorder final : public VideoRecorder
{
public:
    // Tidies the folder's last recording (LastRecording::Tidy).
    explicit GameplayRecorder(RecorderSettings settings);
    // A recording still running is finished with the metadata it has, and waited for.
    ~GameplayRecorder() override;
    GameplayRecorder(const GameplayRecorder&) = delete;
    GameplayRecorder& operator=(const GameplayRecorder&) = delete;

    bool IsSupported() override { return true; }
    bool IsRecording() override;
    bool IsPaused() override;
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void SetMetadata(const std::string& key, const std::string& value) override;
    void PlayLastRecording() override;
    void ShowOwnView() override;
    void SetReplayWords(ReplayWords words) override { m_Words = std::move(words); }
    void SetCaptureSettings(int framesPerSecond, int reducedSize) override;

    // Every frame the game presents, as it was read back.
    void OnFramePresented(const PresentedFrame& frame);
    // As OnFramePresented, for a frame whose RGBA pixels the caller hands over rather than have
    // them copied on the presenting thread: queued, or their buffer kept for a later frame.
    void OnFrameHandedOver(std::vector<uint8_t> rgba, int width, int height, bool bottomRowFirst);
    // A buffer of `bytes` bytes to swap a presented frame's pixels into, for OnFrameHandedOver;
    // empty when the recorder does not record or has no such buffer free (then the frame is copied).
    std::vector<uint8_t> TakeSpareBuffer(size_t bytes);
    // Whether the next presented frame is wanted (it records now).
    bool WantsFrames();
    // Until the recordings stopped are in place (or failed); false when one still is not after
    // the wait.
    bool WaitUntilFinished(double seconds);
    // Frames left out of the current (or last) recording because the queue was full.
    int GetDroppedFrames() const;
    const LastRecording& GetLastRecording() const { return m_Store; }
    RecordingReplay& GetReplay() { return m_Replay; }

    // What a replay's line says of a recording's metadata: its level, time and stars.
    static std::string CaptionOf(const RecordingMetadata& metadata);

private:
    enum class State
    {
        Idle,
        Recording,
        Paused,
        // It ended by itself (a limit, a failure); Stop finishes it.
        Ended,
    };
    struct Finishing
    {
        std::shared_ptr<RecordingSession> session;
        // Why it ended was told already.
        bool endTold = false;
    };

    // Under the lock, for a presented frame: whether it is to be kept, and how much longer the
    // frame before it then lasts.
    bool KeepsFrameLocked(uint32_t& lengthen);
    // Under the lock: the frame was kept or refused.
    void KeptLocked(bool queued);
    void PollLocked();
    void StopLocked();
    void TellOutcome(const Finishing& finishing);
    bool WaitLocked(std::unique_lock<std::mutex>& lock, double seconds);
    void ShowReplay();

    LastRecording m_Store;
    RecorderSettings m_Settings;
    RecordingReplay m_Replay;
    ReplayWords m_Words;

    mutable std::mutex m_Mutex;
    State m_State = State::Idle;
    std::unique_ptr<RecordingSession> m_Session;
    bool m_EndTold = false;
    std::vector<Finishing> m_Finishing;
    RecordingMetadata m_Metadata;
    int m_CaptureRate = 0;
    bool m_ReducedSize = false;
    // Video time units of a presented frame and of a recorded one; the time since the last frame
    // kept started (what the frames after it that were left out add to it).
    uint32_t m_PresentedTicks = 0;
    uint32_t m_FrameTicks = 0;
    uint32_t m_SinceKept = 0;
    bool m_KeptAny = false;
    int m_Presented = 0;
    int m_Dropped = 0;
};
}  // namespace videorecorder
