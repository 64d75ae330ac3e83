/*
 * Keeps a playback position in seconds that is brought up to date on demand, not on every tick.
 * Settle adds the clock time since the last call at the rate and item that held until then, so it
 * must run before the rate, position, item or item status changes. As a run loop timer, the player
 * also reports when its item will end and, once fired, stops and posts the end notification.
 */
#include "Platform/Video/Player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/Video/MainLoop.h"
#include "Platform/Video/VideoNotifications.h"

namespace video
{
namespace
{
// Player times are kept in seconds and handed out in microseconds.
constexpr int32_t kTimescale = 1000000;

MediaTime TimeOfSeconds(double seconds)
{
    return MakeTime(int64_t(std::llround(seconds * kTimescale)), kTimescale);
}
}  // namespace

std::shared_ptr<Player> Player::Make(std::shared_ptr<PlayerItem> item)
{
    if (item == nullptr)
        return nullptr;
    std::shared_ptr<Player> player(new Player());
    player->m_SettledAt = MainLoopNow();
    player->TakeItem(std::move(item));
    player->m_Loop = uikit::GetMainRunLoop();
    if (player->m_Loop != nullptr)
        player->m_Loop->AddTimer(player.get());
    return player;
}

Player::~Player()
{
    // The hook holds a raw pointer to this player, and the item may outlive it.
    if (m_Item != nullptr)
        m_Item->m_PlayerHook = nullptr;
    if (m_Loop != nullptr)
        m_Loop->RemoveTimer(this);
}

void Player::TakeItem(std::shared_ptr<PlayerItem> item)
{
    // Time up to now belongs to the old item, so it is settled before the swap resets the
    // position.
    Settle(MainLoopNow());
    if (m_Item != nullptr)
        m_Item->m_PlayerHook = nullptr;
    m_Item = std::move(item);
    m_Time = 0.0;
    m_Ended = false;
    // The item calls this just before its status changes, so waiting time is not counted as
    // played.
    if (m_Item != nullptr)
        m_Item->m_PlayerHook = [this] { Settle(MainLoopNow()); };
}

void Player::ReplaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    const double delay = GetScriptedCurrentItemDelay();
    if (delay <= 0.0 || m_Item == nullptr)
    {
        TakeItem(std::move(item));
        // Calls a copy, so the observer may replace or remove itself while it runs.
        if (std::function<void()> observer = m_ItemObserver)
            observer();
        return;
    }
    // Numbers each delayed request. If a second is made before the first is due, the counter is 2
    // when the first task runs with 1, and that task does nothing.
    const int replacement = ++m_Replacement;
    // A weak reference, so a waiting replacement does not keep the player alive.
    std::weak_ptr<Player> weak = shared_from_this();
    PerformOnMainLoop(
        [weak, replacement, item = std::move(item)]() mutable {
            std::shared_ptr<Player> player = weak.lock();
            if (player == nullptr || player->m_Replacement != replacement)
                return;
            player->TakeItem(std::move(item));
            if (std::function<void()> observer = player->m_ItemObserver)
                observer();
        },
        delay);
}

void Player::SetCurrentItemObserver(std::function<void()> observer, bool initial)
{
    m_ItemObserver = std::move(observer);
    if (initial && m_ItemObserver)
        m_ItemObserver();
}

void Player::SetRate(double rate)
{
    Settle(MainLoopNow());
    m_Rate = std::isfinite(rate) ? rate : 0.0;
}

MediaTime Player::GetCurrentTime()
{
    Settle(MainLoopNow());
    return TimeOfSeconds(m_Time);
}

void Player::SeekToTime(MediaTime time)
{
    Settle(MainLoopNow());
    // An invalid time seeks to the start. While the duration is unknown the upper limit is
    // infinity.
    m_Time = std::clamp(time.IsValid() ? time.Seconds() : 0.0, 0.0, DurationSeconds());
    // Re-arms the end, so playing to it again posts again.
    m_Ended = false;
}

bool Player::Advancing() const
{
    return m_Rate != 0.0 && m_Item != nullptr && m_Item->GetStatus() == PlayerItem::kStatusReadyToPlay;
}

double Player::DurationSeconds() const
{
    const MediaTime duration = m_Item != nullptr ? m_Item->GetDuration() : MediaTime{};
    // Infinity stands for an unknown duration, so clamping to it limits nothing and no end is
    // scheduled.
    return duration.IsValid() ? std::max(0.0, duration.Seconds()) : std::numeric_limits<double>::infinity();
}

void Player::Settle(double now)
{
    if (Advancing() && now > m_SettledAt)
        m_Time = std::clamp(m_Time + (now - m_SettledAt) * m_Rate, 0.0, DurationSeconds());
    // Moves even when the player is not advancing; otherwise a later Play would count the paused
    // time too.
    m_SettledAt = now;
}

double Player::GetNextFireTime(double)
{
    const double duration = DurationSeconds();
    if (!Advancing() || m_Rate < 0.0 || m_Ended || !std::isfinite(duration))
        return std::numeric_limits<double>::infinity();
    // Settled at clock 100 with position 4 of 10 and rate 2, the end falls at 100 + 6 / 2 = 103.
    return m_SettledAt + std::max(0.0, duration - m_Time) / m_Rate;
}

void Player::Fire(double now)
{
    // Taken before Settle, which moves the position and clock mark that the end time is computed
    // from.
    const double end = GetNextFireTime(now);
    Settle(now);
    // The end is reached at its time even where adding up the clock falls an ulp short of it.
    if (!m_Ended && now >= end)
        m_Time = DurationSeconds();
    if (m_Ended || m_Time < DurationSeconds())
        return;
    // State is final before the post, so an observer that seeks or plays again is not overwritten
    // afterwards.
    m_Ended = true;
    m_Rate = 0.0;
    // Observers may release the player.
    std::shared_ptr<Player> keep = shared_from_this();
    std::shared_ptr<PlayerItem> item = m_Item;
    uikit::NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, item.get());
}
}  // namespace video
