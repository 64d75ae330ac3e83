/*
 * Carries frames from the presenting thread to a worker thread that encodes them into one video
 * file. Add puts a buffer in m_Queue, Run takes it out for Encode, and used buffers go round again
 * through m_Spare. One mutex guards the queue, the flags and the outcome, and one condition
 * variable announces their changes, so a waiter tests its own condition again on waking; the
 * writer, picture size and scaling buffer are the worker's and need no lock. Finish leaves just
 * the metadata and a flag: the worker empties the queue first, then FinishFile publishes or drops
 * the file.
 */
#include "Platform/VideoRecorder/RecordingSession.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "Platform/VideoRecorder/RecorderLog.h"
#include "Platform/VideoWriter/Mp4FileWriter.h"
#include "Platform/VideoWriter/Mp4Movie.h"

namespace videorecorder
{
namespace
{
std::string MiB(uint64_t bytes) { return std::to_string((bytes + (1u << 19)) >> 20) + " MiB"; }
}  // namespace

RecordingSession::RecordingSession(LastRecording store, SessionSettings settings)
    : m_Store(std::move(store)), m_Settings(settings),
      m_FrameTicks(uint32_t(std::lround(videowriter::kMediaTimescale / settings.framesPerSecond)))
{
    m_Worker = std::thread([this] { Run(); });
}

RecordingSession::~RecordingSession()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Finishing)
        {
            // Never finished: nothing of it is put in place.
            m_Finishing = true;
            // Encode skips the frames still queued once this is set, and FinishFile drops the
            // writer instead of publishing.
            m_Failed = true;
        }
    }
    m_Changed.notify_all();
    // Joined without the lock, which the worker needs to get to its end. After Finish this waits
    // until the queued frames are encoded and the file is written.
    m_Worker.join();
}

bool RecordingSession::WaitForRoom(std::unique_lock<std::mutex>& lock)
{
    if (m_Ended || m_Finishing)
        return false;
    if (m_Queue.size() < m_Settings.queueFrames)
        return true;
    if (!m_Settings.waitWhenFull)
        return false;
    // The wait releases the lock so the worker can take a frame out. m_Ended is in the condition
    // because End may come while the queue is still full.
    m_Changed.wait(lock, [this] { return m_Queue.size() < m_Settings.queueFrames || m_Ended; });
    return !m_Ended;
}

bool RecordingSession::Add(const PresentedFrame& frame, uint32_t lengthenTicks)
{
    std::vector<uint8_t> buffer;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Asked before the copy so that a refused frame costs none; the other Add asks again, as
        // the worker may have ended the recording during the copy.
        if (!WaitForRoom(lock))
            return false;
        if (!m_Spare.empty())
        {
            buffer = std::move(m_Spare.back());
            m_Spare.pop_back();
        }
    }
    // The copy is made outside the lock, so the worker goes on meanwhile; only this thread adds.
    const size_t bytes = size_t(frame.width) * size_t(frame.height) * 4;
    buffer.resize(bytes);
    std::memcpy(buffer.data(), frame.rgba, bytes);
    return Add(buffer, frame.width, frame.height, frame.bottomRowFirst, lengthenTicks);
}

bool RecordingSession::Add(std::vector<uint8_t>& rgba, int width, int height, bool bottomRowFirst, uint32_t lengthenTicks)
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (!WaitForRoom(lock))
            return false;
        m_Queue.push_back(QueuedFrame{std::move(rgba), width, height, bottomRowFirst, lengthenTicks});
    }
    m_Changed.notify_all();
    return true;
}

std::vector<uint8_t> RecordingSession::TakeSpare(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto it = m_Spare.begin(); it != m_Spare.end(); ++it)
        if (it->size() == bytes)
        {
            std::vector<uint8_t> spare = std::move(*it);
            m_Spare.erase(it);
            return spare;
        }
    return {};
}

void RecordingSession::GiveBack(std::vector<uint8_t> buffer)
{
    if (buffer.empty())
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Spare.push_back(std::move(buffer));
}

bool RecordingSession::HasEnded() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ended;
}

SessionOutcome RecordingSession::EndState() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Outcome;
}

void RecordingSession::Finish(const RecordingMetadata& metadata, uint32_t lengthenTicks)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The first call wins: later metadata is ignored, since the worker may already have read
        // the first.
        if (m_Finishing)
            return;
        m_Finishing = true;
        m_Metadata = metadata;
        m_FinalLengthen = lengthenTicks;
    }
    m_Changed.notify_all();
}

bool RecordingSession::WaitUntilDone(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Done; });
}

bool RecordingSession::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Done;
}

SessionOutcome RecordingSession::Outcome() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Outcome;
}

void RecordingSession::Run()
{
    for (;;)
    {
        QueuedFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // Waking for m_Finishing does not end the loop by itself: frames queued before Finish
            // are still encoded, and the loop ends when none is left.
            m_Changed.wait(lock, [this] { return !m_Queue.empty() || m_Finishing; });
            if (m_Queue.empty())
                break;
            frame = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        m_Changed.notify_all();
        Encode(frame);
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Spare.push_back(std::move(frame.rgba));
    }
    FinishFile();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Set after FinishFile has stored the outcome, so whoever sees it may read the final
        // Outcome.
        m_Done = true;
    }
    m_Changed.notify_all();
}

// Called on the worker without the lock held, as it takes the mutex itself. The notification frees
// an Add that waits for room.
void RecordingSession::End(const std::string& reason, bool atLimit)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Ended = true;
        // A failure drops the file; a limit keeps it for Finish.
        m_Failed = m_Failed || !atLimit;
        m_Outcome.reason = reason;
        m_Outcome.atLimit = atLimit;
    }
    m_Changed.notify_all();
}

bool RecordingSession::OpenFile(const QueuedFrame& first)
{
    // The first frame fixes the picture size for the whole file; Encode scales later frames of
    // another size to it.
    m_Picture = RecordingSizeOf(first.width, first.height, m_Settings.largest, m_Settings.halved);
    videowriter::Mp4FileSettings settings;
    settings.video.width = m_Picture.width;
    settings.video.height = m_Picture.height;
    settings.video.framesPerSecond = m_Settings.framesPerSecond;
    // A sync frame a second, so a replay seeks without decoding far.
    settings.video.keyFrameInterval = std::max(1, int(std::lround(m_Settings.framesPerSecond)));
    settings.video.bitrate = m_Settings.bitrate;
    std::error_code ignored;
    std::filesystem::create_directories(m_Store.Folder(), ignored);
    m_Writer = std::make_unique<videowriter::Mp4FileWriter>();
    std::string error;
    if (m_Writer->Open(m_Store.VideoPath(), settings, error))
        return true;
    m_Writer.reset();
    End("the recording cannot be written: " + error, false);
    return false;
}

void RecordingSession::Encode(QueuedFrame& frame)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Frames still queued behind a limit or a failure pass through here unencoded; Run then
        // keeps their buffers as spares.
        if (m_Ended || m_Failed)
            return;
    }
    if (m_Writer == nullptr && !OpenFile(frame))
        return;
    // Comes before AddFrame, while the last frame in the file is still the one the refused frames
    // followed: with two frame times added it shows for three.
    m_Writer->LengthenLastFrame(frame.lengthenTicks);
    std::string error;
    bool added = false;
    if (frame.width == m_Picture.width && frame.height == m_Picture.height)
    {
        // The frame as it was read back, rows in either order: no pass over it but the encoder's.
        const ptrdiff_t row = ptrdiff_t(frame.width) * 4;
        // Bottom-first rows are walked backwards: at 320 by 180 the top row starts 1280 * 179 =
        // 229120 bytes in and the stride is -1280.
        const uint8_t* top = frame.rgba.data() + (frame.bottomRowFirst ? row * (frame.height - 1) : 0);
        added = m_Writer->AddFrame(videowriter::SourcePicture{top, frame.bottomRowFirst ? -row : row, true}, error);
    }
    else
    {
        ScaleToPicture(PresentedFrame{frame.rgba.data(), frame.width, frame.height, frame.bottomRowFirst}, m_Picture, m_Bgra);
        added = m_Writer->AddFrame(m_Bgra.data(), m_Bgra.size(), error);
    }
    if (!added)
    {
        m_Writer.reset();
        End("the recording cannot be written: " + error, false);
        return;
    }
    CheckLimits();
}

void RecordingSession::CheckLimits()
{
    // Checked after the frame is in, so the frame that reaches a limit stays in the file. With a
    // limit of 1 second at 25 frames a second that is the 25th frame.
    if (m_Writer->GetByteCount() >= m_Settings.maxBytes)
        End("the recording reached its size limit of " + MiB(m_Settings.maxBytes), true);
    else if (double(m_Writer->GetMediaTicks()) >= m_Settings.maxSeconds * videowriter::kMediaTimescale)
        End("the recording reached its length limit of " + std::to_string(int(std::lround(m_Settings.maxSeconds))) +
                " seconds",
            true);
}

void RecordingSession::FinishFile()
{
    RecordingMetadata metadata;
    uint32_t lengthen = 0;
    bool atLimit = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        metadata = m_Metadata;
        lengthen = m_FinalLengthen;
        atLimit = m_Outcome.atLimit;
        if (m_Failed || m_Writer == nullptr)
        {
            // Without a writer and without a failure, no frame came to be encoded. A reason given
            // by End is kept over the general ones below.
            m_Outcome.empty = !m_Failed;
            if (m_Outcome.reason.empty())
                m_Outcome.reason = m_Failed ? "the recording was dropped" : "nothing was recorded";
            m_Writer.reset();
            return;
        }
    }
    // The frames after a limit are not in the file.
    if (!atLimit)
        m_Writer->LengthenLastFrame(lengthen);
    SessionOutcome outcome;
    outcome.atLimit = atLimit;
    outcome.frames = m_Writer->GetFrameCount();
    outcome.seconds = double(m_Writer->GetMediaTicks()) / videowriter::kMediaTimescale;
    std::string error;
    outcome.published = m_Writer->Finish(metadata, videowriter::Mp4Tags{TitleOf(metadata), CommentOf(metadata)}, error);
    m_Writer.reset();
    if (!outcome.published)
        outcome.reason = "the recording cannot be written: " + error;
    else
    {
        std::error_code ignored;
        outcome.bytes = uint64_t(std::filesystem::file_size(m_Store.VideoPath(), ignored));
        // A failure here is only logged: the video is already in place and was given the same
        // metadata.
        if (!m_Store.WriteMetadata(metadata, error))
            LogRecorderFault("the recording's metadata cannot be written beside it: " + error);
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A failure to finish outranks the limit reason that End left; otherwise that reason goes into
    // the final outcome.
    if (outcome.reason.empty())
        outcome.reason = m_Outcome.reason;
    m_Outcome = outcome;
}
}  // namespace videorecorder
