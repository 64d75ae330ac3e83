/*
 * Keeps a movie's time from the run loop's clock and fires the events on its timeline. While
 * Advancing holds, the time is m_Time plus the clock's run since m_Anchor; Settle folds that run
 * into m_Time and must come before a change that stops the advance. NextEvent picks the nearest
 * event, GetNextFireTime turns it into a clock time, and Fire handles one event a call. Rate
 * changes go through SetRate, which takes the sound along. Observers may delete the player, so
 * members are touched after a callback only once it is known to live.
 */
#include "Platform/Media/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Media/MovieSound.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace media
{
namespace
{
const double kInfinity = std::numeric_limits<double>::infinity();
// Clock arithmetic may fall short of an event's time by a rounding step.
const double kTimeSlack = 1e-9;
}  // namespace

Player::Player(std::shared_ptr<PlayerItem> item) : m_Item(std::move(item)), m_Loop(uikit::GetMainRunLoop())
{
    if (m_Loop != nullptr)
        m_Loop->AddTimer(this);
    // Playback waits for the item: it starts counting once the item is ready.
    m_Item->m_PlayerHook = [this]() {
        m_Anchor = Now();
        SoundFollows();
    };
    m_Item->m_MixHook = [this]() { MixChanged(); };
    if (StreamedMovie* stream = m_Item->GetAsset().GetStream())
        m_StreamToken = stream->AddObserver([this]() { StreamChanged(); });
}

Player::~Player()
{
    *m_Alive = false;
    // The hooks and the stream's observer hold a bare this, and the item may outlive the player,
    // so they are removed here.
    m_Item->m_PlayerHook = nullptr;
    m_Item->m_MixHook = nullptr;
    if (m_StreamToken != 0)
        m_Item->GetAsset().GetStream()->RemoveObserver(m_StreamToken);
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(this);
}

double Player::Now() const { return m_Loop != nullptr ? m_Loop->Now() : 0.0; }

bool Player::Advancing() const
{
    return m_Rate > 0.0 && m_Item->GetStatus() == kItemStatusReadyToPlay && !m_Ended && !m_FailureDone;
}

const StreamedMovie* Player::Arriving() const
{
    const StreamedMovie* stream = m_Item->GetAsset().GetStream();
    return stream != nullptr && !stream->IsWhole() ? stream : nullptr;
}

double Player::Reach(double duration) const
{
    const StreamedMovie* stream = Arriving();
    return stream != nullptr ? std::min(duration, stream->PlayableSeconds()) : duration;
}

void Player::StreamChanged()
{
    if (!m_AwaitingFrames)
        return;
    const StreamedMovie* stream = Arriving();
    if (stream != nullptr && stream->PlayableSeconds() <= m_Time + kTimeSlack)
    {
        if (!stream->GetFailure().empty())
        {
            m_AwaitingFrames = false;
            FailPlayback(stream->GetFailure());
        }
        return;
    }
    // Plays on, as after a stall, on the run loop's next turn.
    m_AwaitingFrames = false;
    m_StallEnds = Now();
}

Player::Event Player::NextEvent(double& time, int& tick) const
{
    time = kInfinity;
    tick = 0;
    Event event = kNone;
    for (const auto& [token, periodic] : m_Periodic)
    {
        if (periodic.nextTime < time)
        {
            time = periodic.nextTime;
            tick = token;
            event = kTick;
        }
    }
    const std::optional<Timeline>& timeline = m_Item->GetAsset().GetTimeline();
    if (!timeline)
        return event;
    auto consider = [&](double at, Event candidate) {
        // Negative times are passed over. The comparison is strict, so at equal times the one
        // found first wins: a tick due at the very end fires before the end does.
        if (at >= 0.0 && at < time)
        {
            time = at;
            event = candidate;
        }
    };
    if (!m_StallDone)
        consider(timeline->stallAt, kStall);
    if (!m_FailureDone)
        consider(timeline->failAt, kFailure);
    consider(timeline->duration, kEnd);
    if (const double reach = Reach(timeline->duration); reach < timeline->duration)
        consider(reach, kAwaitFrames);
    return event;
}

void Player::Settle(double now)
{
    if (Advancing())
    {
        double next;
        int tick;
        NextEvent(next, tick);
        // Held at the next event, so a late timer skips none: with the time at 0.9, a tick at 1.0
        // and 0.3 s gone by, it becomes 1.0 and the other 0.2 s are dropped.
        m_Time = std::min(m_Time + (now - m_Anchor), next);
        if (next - m_Time <= kTimeSlack)
            m_Time = next;
    }
    m_Anchor = now;
}

double Player::GetCurrentTime() const
{
    if (!Advancing())
        return m_Time;
    const std::optional<Timeline>& timeline = m_Item->GetAsset().GetTimeline();
    const double end = timeline ? Reach(timeline->duration) : m_Time;
    return std::max(m_Time, std::min(m_Time + (Now() - m_Anchor), end));
}

double Player::GetNextFireTime(double now)
{
    // A failure waiting to be told and a stall running out fire even while the time stands still,
    // so they come before the test of Advancing.
    if (!m_PendingFailure.empty())
        return now;
    if (m_StallEnds >= 0.0)
        return m_StallEnds;
    if (!Advancing())
        return kInfinity;
    double next;
    int tick;
    NextEvent(next, tick);
    // Movie time to clock time: anchored at 10 with the time at 2, an event at 2.5 fires at 10.5.
    return next == kInfinity ? kInfinity : m_Anchor + (next - m_Time);
}

bool Player::Notify(const std::function<void()>& call)
{
    // A weak pointer held outside the player still answers after the call has deleted it. On false
    // the caller must touch no member.
    const std::weak_ptr<bool> alive = m_Alive;
    if (call)
        call();
    const std::shared_ptr<bool> living = alive.lock();
    return living != nullptr && *living;
}

void Player::SoundFollows()
{
    const bool advancing = Advancing();
    if (advancing && !m_SoundOpened)
    {
        // Set before the result is known, so a movie without a sound to play is tried once, not at
        // each start.
        m_SoundOpened = true;
        m_Sound = MovieSound::Open(m_Item->GetAsset().GetMovie(), [this]() { return GetCurrentTime(); });
        MixChanged();
    }
    if (m_Sound != nullptr)
        m_Sound->Follow(advancing, m_Time);
}

void Player::MixChanged()
{
    const std::shared_ptr<const MovieFile>& movie = m_Item->GetAsset().GetMovie();
    if (m_Sound == nullptr || movie == nullptr || movie->sound == nullptr)
        return;
    // The asset's tracks: the video's ID is 1, the sound tracks' 2 on.
    const int trackID = 2 + movie->sound->index;
    float volume = 1.0f;
    for (const AudioMixInputParameters& input : m_Item->GetAudioMix())
        if (input.trackID == trackID)
            volume = input.volume;
    m_Sound->SetVolume(volume);
}

void Player::SetRate(double rate)
{
    if (m_Rate == rate)
        return;
    // Settled under the old rate: paused half a second after the anchor, the time keeps that half
    // second, which Advancing would no longer grant once the rate is 0.
    Settle(Now());
    m_Rate = rate;
    SoundFollows();
    const std::function<void()> observer = m_RateObserver;
    Notify(observer);
}

void Player::Fail(const std::string& error)
{
    m_FailureDone = true;
    uikit::Notification failed{kPlayerItemFailedToPlayToEndTimeNotification, m_Item.get(), {{"error", error}}};
    if (!Notify([&]() { uikit::NotificationCenter::Default().Post(failed); }))
        return;
    SetRate(0.0);
}

void Player::FailPlayback(const std::string& error)
{
    // Only noted here and told by Fire, so no observer runs inside the caller's call. An empty
    // error gets a text, because an empty m_PendingFailure means that none is waiting.
    if (!m_FailureDone && !m_Ended)
        m_PendingFailure = error.empty() ? "Playback failed" : error;
}

void Player::Fire(double now)
{
    if (!m_PendingFailure.empty())
    {
        Settle(now);
        const std::string error = std::move(m_PendingFailure);
        m_PendingFailure.clear();
        if (!m_FailureDone && !m_Ended)
            Fail(error);
        return;
    }
    if (m_StallEnds >= 0.0)
    {
        if (now < m_StallEnds)
            return;
        m_StallEnds = -1.0;
        SetRate(1.0);
        return;
    }
    if (!Advancing())
        return;
    Settle(now);
    double time;
    int tick;
    const Event event = NextEvent(time, tick);
    if (event == kNone || time - m_Time > kTimeSlack)
        return;
    PlayerItem* item = m_Item.get();
    switch (event)
    {
    case kTick:
    {
        Periodic& periodic = m_Periodic[tick];
        // Moved on, and the block copied, before the call: the block may remove its own observer
        // or delete the player, and periodic would then dangle.
        periodic.nextTime += periodic.interval;
        const std::function<void(double)> block = periodic.block;
        const double at = m_Time;
        Notify([&]() { block(at); });
        return;
    }
    case kStall:
    {
        m_StallDone = true;
        const double lasts = item->GetAsset().GetTimeline()->stallSeconds;
        const std::weak_ptr<bool> alive = m_Alive;
        SetRate(0.0);
        // The observer may have played on, or let the player go.
        const std::shared_ptr<bool> living = alive.lock();
        if (living != nullptr && *living && lasts > 0.0 && m_Rate == 0.0)
            m_StallEnds = now + lasts;
        return;
    }
    case kFailure:
        Fail("Playback failed before the end");
        return;
    case kAwaitFrames:
    {
        // Arriving is not null here: NextEvent gives this event only when Reach falls short of the
        // duration, which takes a stream still arriving.
        const std::string broken = Arriving()->GetFailure();
        if (!broken.empty())
        {
            Fail(broken);
            return;
        }
        m_AwaitingFrames = true;
        SetRate(0.0);
        return;
    }
    case kEnd:
    {
        m_Ended = true;
        if (!Notify([&]() { uikit::NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, item); }))
            return;
        SetRate(0.0);
        return;
    }
    case kNone:
        return;
    }
}

void Player::Play()
{
    m_StallEnds = -1.0;
    m_AwaitingFrames = false;
    SetRate(1.0);
}

void Player::Pause()
{
    // Otherwise a stall running out or frames arriving would start a paused player again.
    m_StallEnds = -1.0;
    m_AwaitingFrames = false;
    SetRate(0.0);
}

void Player::SeekToTime(double seconds)
{
    const std::optional<Timeline>& timeline = m_Item->GetAsset().GetTimeline();
    const double end = timeline ? timeline->duration : 0.0;
    const double time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, std::max(end, 0.0)) : 0.0;
    m_Time = time;
    m_Anchor = Now();
    m_Ended = time >= end;
    if (m_Sound != nullptr)
        m_Sound->MoveTo(time);
    // The next multiple of the interval strictly after the time: at 1.2 with an interval of 0.5 it
    // is (2 + 1) * 0.5 = 1.5, and at 1.0 also 1.5.
    for (auto& [token, periodic] : m_Periodic)
        periodic.nextTime = (std::floor(time / periodic.interval) + 1.0) * periodic.interval;
}

int Player::AddPeriodicTimeObserver(double intervalSeconds, std::function<void(double)> block)
{
    // An interval of zero or less would never move a tick forward, so it becomes 1 s.
    const double interval = intervalSeconds > 0.0 ? intervalSeconds : 1.0;
    const double now = GetCurrentTime();
    const int token = m_NextToken++;
    m_Periodic[token] = Periodic{interval, (std::floor(now / interval) + 1.0) * interval, std::move(block)};
    return token;
}

void Player::RemoveTimeObserver(int token) { m_Periodic.erase(token); }
}  // namespace media
