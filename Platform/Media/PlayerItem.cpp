/*
 * Settles an item's status at most once and tells the change to the player's hook, then to the
 * status observer. The constructor schedules the check on the main run loop. For a streamed asset
 * the stream's observer runs the same check, and the first call that finds enough frames, or a
 * failure, ends the wait. Code that may outlive the item keeps a weak reference to m_Alive and
 * looks at it before using the item again.
 */
#include "Platform/Media/PlayerItem.h"

#include <algorithm>

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace media
{
const char* const kPlayerItemDidPlayToEndTimeNotification = "MediaPlayerItemDidPlayToEndTime";
const char* const kPlayerItemFailedToPlayToEndTimeNotification = "MediaPlayerItemFailedToPlayToEndTime";

namespace
{
// Playback of a stream starts with this much of it in.
constexpr double kStreamStartSeconds = 1.0;
}  // namespace

PlayerItem::PlayerItem(std::shared_ptr<URLAsset> asset) : m_Asset(std::move(asset))
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    const double delay = timeline ? timeline->readySeconds : 0.0;
    // With no main run loop, or a negative ready time, neither the delayed call nor the stream
    // observer is set up.
    if (loop == nullptr || delay < 0.0)
        return;
    StreamedMovie* stream = m_Asset->GetStream();
    if (stream != nullptr)
        m_StreamToken = stream->AddObserver([this]() { SettleWhenStreamed(); });
    const std::weak_ptr<bool> alive = m_Alive;
    loop->PerformAfterDelay(
        [this, alive, stream]() {
            const std::shared_ptr<bool> living = alive.lock();
            if (living == nullptr || !*living)
                return;
            if (stream != nullptr)
                SettleWhenStreamed();
            else
                Settle();
        },
        delay);
}

PlayerItem::~PlayerItem()
{
    *m_Alive = false;
    if (m_StreamToken != 0)
        m_Asset->GetStream()->RemoveObserver(m_StreamToken);
}

void PlayerItem::SettleWhenStreamed()
{
    StreamedMovie& stream = *m_Asset->GetStream();
    // Both the delayed call and the stream get here, so a settled status makes the later one do
    // nothing.
    if (m_Status != kItemStatusUnknown || stream.GetStage() == StreamedMovie::Stage::kWaitingForHeader)
        return;
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    // A 0.4 s clip waits for min(1.0, 0.4) = 0.4 s. Without a timeline only a stream failure can
    // settle the item.
    const double start = timeline ? std::min(kStreamStartSeconds, timeline->duration) : 0.0;
    const bool started = timeline && (stream.IsWhole() || stream.PlayableSeconds() >= start);
    if (!started && stream.GetFailure().empty())
        return;
    // Unregistered before Settle, whose callbacks may destroy the item; the zeroed token keeps the
    // destructor from removing it twice.
    stream.RemoveObserver(m_StreamToken);
    m_StreamToken = 0;
    Settle(started ? std::string() : stream.GetFailure());
}

void PlayerItem::SetAudioMix(std::vector<AudioMixInputParameters> mix)
{
    m_AudioMix = std::move(mix);
    if (m_MixHook)
        m_MixHook();
}

double PlayerItem::GetDuration() const
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    return m_Status == kItemStatusReadyToPlay && timeline ? timeline->duration : 0.0;
}

void PlayerItem::Settle(const std::string& failure)
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    // An empty failure is not yet success: a missing timeline, tracks that do not load or
    // itemFails still fail the item.
    if (failure.empty() && timeline && timeline->tracksLoad && !timeline->itemFails)
    {
        m_Status = kItemStatusReadyToPlay;
    }
    else
    {
        m_Status = kItemStatusFailed;
        m_Error = failure.empty() ? "The item cannot be played" : failure;
    }
    const std::weak_ptr<bool> alive = m_Alive;
    if (m_PlayerHook)
        m_PlayerHook();
    const std::shared_ptr<bool> living = alive.lock();
    if (living != nullptr && *living && m_Observer)
    {
        // The copy keeps the function alive while it runs, even if it replaces the observer or
        // destroys the item.
        const std::function<void()> observer = m_Observer;
        observer();
    }
}
}  // namespace media
