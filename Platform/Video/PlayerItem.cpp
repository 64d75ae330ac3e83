/*
 * Holds an asset whose status leaves unknown once, through a task scheduled when the item is made.
 * Settling first lets the player bring its time up to date, then sets the status, then tells the
 * observer.
 */
#include "Platform/Video/PlayerItem.h"

#include "Platform/Video/MainLoop.h"

namespace video
{
std::shared_ptr<PlayerItem> PlayerItem::Make(std::shared_ptr<URLAsset> asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<PlayerItem> item(new PlayerItem(std::move(asset)));
    // The task holds the item weakly, so a dropped item is not kept alive for the delay. Without a
    // run loop the task runs here, and the item is returned already settled.
    std::weak_ptr<PlayerItem> weak = item;
    PerformOnMainLoop(
        [weak] {
            if (std::shared_ptr<PlayerItem> alive = weak.lock())
                alive->Settle();
        },
        item->m_Asset->GetScript().itemReadyDelay);
    return item;
}

MediaTime PlayerItem::GetDuration() const
{
    return m_Status == kStatusReadyToPlay ? m_Asset->GetDuration() : MediaTime{};
}

void PlayerItem::SetStatusObserver(std::function<void()> observer, bool initial)
{
    m_Observer = std::move(observer);
    if (initial && m_Observer)
        m_Observer();
}

void PlayerItem::SetAudioMix(const AudioMix& mix)
{
    m_AudioMix = mix;
    m_HasAudioMix = true;
}

void PlayerItem::Settle()
{
    if (m_Status != kStatusUnknown)
        return;
    // Must come before the status changes: a player at rate 1 whose item becomes ready after 2 s
    // then starts from 0, not 2.
    if (m_PlayerHook)
        m_PlayerHook();
    const ScriptedAsset& script = m_Asset->GetScript();
    if (script.itemFails)
    {
        m_Status = kStatusFailed;
        m_Error = script.itemError;
    }
    else
    {
        m_Status = kStatusReadyToPlay;
    }
    // The observer may drop the last reference to the item.
    std::shared_ptr<PlayerItem> keep = shared_from_this();
    if (std::function<void()> observer = m_Observer)
        observer();
}
}  // namespace video
