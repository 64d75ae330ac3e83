#pragma once
// One recording on its way to the save's folder: the presenting thread queues copies of its frames,
// a worker of the session's own scales and encodes them into a video file streamed to a temporary
// (Platform/VideoWriter), and Finish puts the file in place with its metadata, the metadata file
// beside it. The queue is bounded: a frame that finds it full is refused (the caller lengthens the
// frame before it instead), or, when the session waits for room, held until there is room. The
// worker ends the recording by itself at the size or length limit (the file then waits for
// Finish, to take the metadata) or when a write fails (the file is dropped: the last recording
// stays).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VideoRecorder/FrameScaler.h"
#include "Platform/VideoRecorder/LastRecording.h"

namespace videowriter
{
class Mp4FileWriter;
}

namespace videorecorder
{
struct SessionSettings
{
    // The recording's pictures fit within this, halved when asked.
    PictureSize largest{960, 640};
    bool halved = false;
    double framesPerSecond = 60.0;
    // Bits a second the encoder aims at.
    int bitrate = 2000000;
    size_t queueFrames = 6;
    // Wait for room instead of refusing a frame (runs that must give the same file every time).
    bool waitWhenFull = false;
    uint64_t maxBytes = 256ull << 20;
    double maxSeconds = 15 * 60.0;
};

struct SessionOutcome
{
    bool published = false;
    int frames = 0;
    double seconds = 0.0;
    uint64_t bytes = 0;
    // Why nothing was published, or where the recording ended by itself.
    std::string reason;
    bool atLimit = false;
    // No frame came before Finish.
    bool empty = false;
};

class RecordingSession
{
public:
    RecordingSession(LastRecording store, SessionSettings settings);
    // Waits for the worker; a file not finished is dropped.
    ~RecordingSession();
    RecordingSession(const RecordingSession&) = delete;
    RecordingSession& operator=(const RecordingSession&) = delete;

    // The presenting thread. `lengthenTicks` (video time units) is added to the frame before it
    // first. False when the frame was refused: the queue is full, or the recording has ended.
    bool Add(const PresentedFrame& frame, uint32_t lengthenTicks);
    // As Add, for a frame whose RGBA pixels the caller hands over rather than have them copied:
    // `rgba` is taken when the frame is, and left as it was when it is refused.
    bool Add(std::vector<uint8_t>& rgba, int width, int height, bool bottomRowFirst, uint32_t lengthenTicks);
    // A buffer of frames gone through, of exactly `bytes` bytes, for the caller to read the next
    // frame into; empty when there is none of that size (taken back with GiveBack).
    std::vector<uint8_t> TakeSpare(size_t bytes);
    void GiveBack(std::vector<uint8_t> buffer);
    // The recording ended by itself (a limit or a failure): no frame is taken any more.
    bool HasEnded() const;
    // Why it ended and whether at a limit (after HasEnded).
    SessionOutcome EndState() const;
    // The video's time units of one frame.
    uint32_t FrameTicks() const { return m_FrameTicks; }

    // After the frames queued: the last frame lengthened, the file finished and put in place.
    void Finish(const RecordingMetadata& metadata, uint32_t lengthenTicks);
    // True once the worker is done (within the wait).
    bool WaitUntilDone(double seconds);
    bool IsDone() const;
    // Once done.
    SessionOutcome Outcome() const;

private:
    struct QueuedFrame
    {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        bool bottomRowFirst = false;
        uint32_t lengthenTicks = 0;
    };

    // Under the lock: false when no frame may be queued now (waiting for room when asked).
    bool WaitForRoom(std::unique_lock<std::mutex>& lock);
    void Run();
    void Encode(QueuedFrame& frame);
    bool OpenFile(const QueuedFrame& first);
    void CheckLimits();
    void FinishFile();
    void End(const std::string& reason, bool atLimit);

    LastRecording m_Store;
    SessionSettings m_Settings;
    uint32_t m_FrameTicks = 0;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<QueuedFrame> m_Queue;
    std::vector<std::vector<uint8_t>> m_Spare;
    bool m_Finishing = false;
    bool m_Ended = false;
    bool m_Done = false;
    RecordingMetadata m_Metadata;
    uint32_t m_FinalLengthen = 0;
    SessionOutcome m_Outcome;
    // A write failed, or the session goes without Finish: nothing is put in place.
    bool m_Failed = false;

    // The worker's own.
    std::unique_ptr<videowriter::Mp4FileWriter> m_Writer;
    PictureSize m_Picture;
    std::vector<uint8_t> m_Bgra;
    std::thread m_Worker;
};
}  // namespace videorecorder
