/*
 * Runs one recording at a time as a state machine behind a mutex. Start makes a session, presented
 * frames pass through KeepsFrameLocked, the session's Add and KeptLocked, and StopLocked moves the
 * session to a list of those being finished. PollLocked finds out that a session has ended by
 * itself or is done, so the calls that depend on it poll first. Methods with Locked in their name
 * expect m_Mutex held; WaitLocked lets go of it while it waits.
 */
#include "Platform/VideoRecorder/GameplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Platform/VideoRecorder/RecorderLog.h"
#include "Platform/VideoWriter/Mp4Movie.h"

namespace videorecorder
{
namespace
{
// A stopped recording's last frames and its header are written within this, on any machine.
constexpr double kFinishWaitSeconds = 30.0;

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}
}  // namespace

// The store takes the folder before settings is moved from, and the replay reads its parent from
// m_Settings, so this relies on the members' declared order: store, settings, replay.
GameplayRecorder::GameplayRecorder(RecorderSettings settings)
    : m_Store(settings.folder), m_Settings(std::move(settings)), m_Replay(m_Settings.replayParent)
{
    m_Store.Tidy();
    SetVideoRecorder(this);
}

GameplayRecorder::~GameplayRecorder()
{
    // Another recorder may have been installed since; only this one's own installation is undone.
    if (&GetVideoRecorder() == this)
        SetVideoRecorder(nullptr);
    m_Replay.Close();
    std::unique_lock<std::mutex> lock(m_Mutex);
    StopLocked();
    if (!WaitLocked(lock, kFinishWaitSeconds))
        LogRecorderFault("the last recording was not finished in time and is dropped");
}

bool GameplayRecorder::IsRecording()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    return m_State == State::Recording;
}

bool GameplayRecorder::WantsFrames() { return IsRecording(); }

bool GameplayRecorder::IsPaused()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    return m_State == State::Paused;
}

void GameplayRecorder::Start()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    PollLocked();
    // The state goes to Idle here, so frames presented while the wait below has let go of the lock
    // are turned away.
    StopLocked();
    // One file at a time goes into place, in the order the recordings were made.
    if (!WaitLocked(lock, kFinishWaitSeconds))
        LogRecorderFault("the recording before is still being finished");
    // A missing rate, zero, a negative or a NaN counts as 60, and the rest is held to 1 to 240,
    // which keeps the division below from zero.
    const double presented = m_Settings.framesPerSecond ? m_Settings.framesPerSecond() : 60.0;
    const double framesPerSecond = std::clamp(presented > 0.0 ? presented : 60.0, 1.0, 240.0);
    SessionSettings session = m_Settings.session;
    // A capture rate can only lower the rate: 30 on a game at 60 records 30, 120 records 60, and 0
    // sets no limit.
    session.framesPerSecond = m_CaptureRate > 0 ? std::min(framesPerSecond, double(m_CaptureRate)) : framesPerSecond;
    session.halved = m_ReducedSize;
    m_Session = std::make_unique<RecordingSession>(m_Store, session);
    m_PresentedTicks = uint32_t(std::lround(videowriter::kMediaTimescale / framesPerSecond));
    m_FrameTicks = m_Session->FrameTicks();
    m_SinceKept = 0;
    m_KeptAny = false;
    m_Presented = 0;
    m_Dropped = 0;
    m_EndTold = false;
    m_Metadata.clear();
    m_State = State::Recording;
}

void GameplayRecorder::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    StopLocked();
}

void GameplayRecorder::StopLocked()
{
    if (m_Session == nullptr)
        return;
    const bool wasEnded = m_State == State::Ended;
    // How far the last kept frame shows past its own length. With 1000 ticks for both frame
    // lengths and two frames dropped after the last kept, m_SinceKept is 3000 and trailing 2000. A
    // recording that ended by itself gets none.
    const uint32_t trailing = m_KeptAny && !wasEnded && m_SinceKept > m_FrameTicks ? m_SinceKept - m_FrameTicks : 0;
    m_Session->Finish(m_Metadata, trailing);
    LogRecorderLine("recording stopped: " + std::to_string(m_Presented) + " frames shown, " + std::to_string(m_Dropped) +
                    " of them dropped while the encoder was behind");
    m_Finishing.push_back(Finishing{std::move(m_Session), m_EndTold});
    m_State = State::Idle;
}

void GameplayRecorder::Pause()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    // Paused frames do not reach m_SinceKept, so a pause adds no time to the frame before it.
    if (m_State == State::Recording)
        m_State = State::Paused;
}

void GameplayRecorder::Resume()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    if (m_State == State::Paused)
        m_State = State::Recording;
}

void GameplayRecorder::SetMetadata(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A key set again keeps its place and takes the new value. Start clears the list, so what is
    // set before it does not reach the recording it begins.
    for (auto& [k, v] : m_Metadata)
        if (k == key)
        {
            v = value;
            return;
        }
    m_Metadata.emplace_back(key, value);
}

void GameplayRecorder::SetCaptureSettings(int framesPerSecond, int reducedSize)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_CaptureRate = std::max(0, framesPerSecond);
    m_ReducedSize = reducedSize == 1;
}

// With 1000 ticks presented and 2000 recorded, the frame after a kept one finds m_SinceKept 1000,
// and 1500 is below 2000, so it is passed over; the next finds 2000 and is kept with lengthen 0.
// Were that one dropped, the one after would find 3000 and lengthen the frame before by 1000. The
// half frame of slack keeps rounding of the ticks from costing a frame.
bool GameplayRecorder::KeepsFrameLocked(uint32_t& lengthen)
{
    PollLocked();
    if (m_State != State::Recording)
        return false;
    ++m_Presented;
    // Under a capture rate, a frame is kept once a recorded frame's time has gone by since the last.
    if (m_KeptAny && m_SinceKept + m_PresentedTicks / 2 < m_FrameTicks)
    {
        m_SinceKept += m_PresentedTicks;
        return false;
    }
    lengthen = m_KeptAny && m_SinceKept > m_FrameTicks ? m_SinceKept - m_FrameTicks : 0;
    return true;
}

void GameplayRecorder::KeptLocked(bool queued)
{
    if (queued)
    {
        m_KeptAny = true;
        // Counts from the kept frame's start, so its own presented time is in it already.
        m_SinceKept = m_PresentedTicks;
        return;
    }
    // A refusal by a session that has ended is no drop; the next poll finds the end.
    if (!m_Session->HasEnded())
        ++m_Dropped;
    m_SinceKept += m_PresentedTicks;
}

void GameplayRecorder::OnFramePresented(const PresentedFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    uint32_t lengthen = 0;
    if (frame.rgba == nullptr || frame.width <= 0 || frame.height <= 0 || !KeepsFrameLocked(lengthen))
        return;
    KeptLocked(m_Session->Add(frame, lengthen));
}

void GameplayRecorder::OnFrameHandedOver(std::vector<uint8_t> rgba, int width, int height, bool bottomRowFirst)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    uint32_t lengthen = 0;
    // Widened before multiplying, so the product is not formed in int: 1920 x 1080 needs 8294400
    // bytes. A buffer of another size is not recorded.
    const bool whole = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
    if (whole && KeepsFrameLocked(lengthen))
        KeptLocked(m_Session->Add(rgba, width, height, bottomRowFirst, lengthen));
    // A frame not kept leaves its buffer to a later one.
    if (!rgba.empty() && m_Session != nullptr)
        m_Session->GiveBack(std::move(rgba));
}

std::vector<uint8_t> GameplayRecorder::TakeSpareBuffer(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    PollLocked();
    return m_State == State::Recording && m_Session != nullptr ? m_Session->TakeSpare(bytes) : std::vector<uint8_t>();
}

void GameplayRecorder::PollLocked()
{
    // Going to Ended makes this run once a recording; the session stays in m_Session until
    // StopLocked hands it on.
    if (m_Session != nullptr && (m_State == State::Recording || m_State == State::Paused) && m_Session->HasEnded())
    {
        const SessionOutcome ended = m_Session->EndState();
        const std::string line = "recording stopped: " + ended.reason +
                                 (ended.atLimit ? "; what was recorded is kept" : "; the last recording stays as it was");
        if (ended.atLimit)
            LogRecorderLine(line);
        else
            LogRecorderFault(line);
        m_EndTold = true;
        m_State = State::Ended;
    }
    for (auto it = m_Finishing.begin(); it != m_Finishing.end();)
    {
        if (!it->session->IsDone())
        {
            ++it;
            continue;
        }
        TellOutcome(*it);
        it = m_Finishing.erase(it);
    }
}

void GameplayRecorder::TellOutcome(const Finishing& finishing)
{
    // A published recording is told even when its end was, as its place and size are news; a
    // failure PollLocked already told is not told twice.
    const SessionOutcome outcome = finishing.session->Outcome();
    if (outcome.published)
        LogRecorderLine("the recording is in " + m_Store.VideoPath() + ": " + std::to_string(outcome.frames) +
                        " frames, " + Seconds(outcome.seconds) + ", " + std::to_string(outcome.bytes) + " bytes");
    else if (outcome.empty)
        LogRecorderLine("nothing was recorded: the last recording stays as it was");
    else if (!finishing.endTold)
        LogRecorderFault("nothing was saved: " + outcome.reason + "; the last recording stays as it was");
}

bool GameplayRecorder::WaitLocked(std::unique_lock<std::mutex>& lock, double seconds)
{
    // One deadline covers the whole list: with 30 seconds and a first session taking 20, the
    // second has 10 left.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        PollLocked();
        if (m_Finishing.empty())
            return true;
        // Held, as another thread's poll may let it go meanwhile; the worker never takes the
        // recorder's lock, so the wait is without it.
        const std::shared_ptr<RecordingSession> session = m_Finishing.front().session;
        lock.unlock();
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
        const bool done = session->WaitUntilDone(std::max(0.0, left));
        lock.lock();
        if (!done)
            return false;
    }
}

bool GameplayRecorder::WaitUntilFinished(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    PollLocked();
    // A recording still running is not in the list and is not waited for.
    return WaitLocked(lock, seconds);
}

int GameplayRecorder::GetDroppedFrames() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Dropped;
}

std::string GameplayRecorder::CaptionOf(const RecordingMetadata& metadata)
{
    const std::string title = TitleOf(metadata), comment = CommentOf(metadata);
    return title.empty() || comment.empty() ? title + comment : title + " - " + comment;
}

void GameplayRecorder::ShowReplay()
{
    {
        // Held for the wait only; reading the metadata and building the views go without it, so
        // presented frames are not held up.
        std::unique_lock<std::mutex> lock(m_Mutex);
        PollLocked();
        if (!WaitLocked(lock, kFinishWaitSeconds))
            LogRecorderFault("the last recording is still being finished: the one before it plays");
    }
    const bool exists = m_Store.Exists();
    const RecordingMetadata metadata = exists ? m_Store.ReadMetadata() : RecordingMetadata();
    const std::string caption = !exists ? std::string() : m_Words.caption ? m_Words.caption(metadata) : CaptionOf(metadata);
    m_Replay.Show(exists ? m_Store.VideoPath() : std::string(), caption, m_Words.noRecording);
}

void GameplayRecorder::PlayLastRecording() { ShowReplay(); }

void GameplayRecorder::ShowOwnView() { ShowReplay(); }
}  // namespace videorecorder
