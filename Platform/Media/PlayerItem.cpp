#include "Platform/Media/PlayerItem.h"

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace media
{
const char* const kPlayerItemDidPlayToEndTimeNotification = "MediaPlayerItemDidPlayToEndTime";
const char* const kPlayerItemFailedToPlayToEndTimeNotification = "MediaPlayerItemFailedToPlayToEndTime";

PlayerItem::PlayerItem(std::shared_ptr<URLAsset> asset) : m_Asset(std::move(asset))
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    uikit::RunLoop* loop = uikit::GetMainRunLoop();
    const double delay = timeline ? timeline->readySeconds : 0.0;
    if (loop == nullptr || delay < 0.0)
        return;
    const std::weak_ptr<bool> alive = m_Alive;
    loop->PerformAfterDelay(
        [this, alive]() {
            const std::shared_ptr<bool> living = alive.lock();
            if (living != nullptr && *living)
                Settle();
        },
        delay);
}

PlayerItem::~PlayerItem() { *m_Alive = false; }

double PlayerItem::GetDuration() const
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    return m_Status == kItemStatusReadyToPlay && timeline ? timeline->duration : 0.0;
}

void PlayerItem::Settle()
{
    const std::optional<Timeline>& timeline = m_Asset->GetTimeline();
    if (timeline && timeline->tracksLoad && !timeline->itemFails)
    {
        m_Status = kItemStatusReadyToPlay;
    }
    else
    {
        m_Status = kItemStatusFailed;
        m_Error = "The item cannot be played";
    }
    const std::weak_ptr<bool> alive = m_Alive;
    if (m_PlayerHook)
        m_PlayerHook();
    const std::shared_ptr<bool> living = alive.lock();
    if (living != nullptr && *living && m_Observer)
    {
        const std::function<void()> observer = m_Observer;
        observer();
    }
}
}  // namespace media
