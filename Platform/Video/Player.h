#pragma once
// Plays one item on the main run loop's clock: the current time moves at the rate (Play sets 1,
// Pause 0) while the current item is ready to play, and stops at the item's duration, where the
// rate falls to 0 and kPlayerItemDidPlayToEndTimeNotification is posted with the item. Seeking
// moves the time at once. A player that already has an item takes a replacement after the
// script's current-item delay (at once by default); the current-item observer hears each change.
// Main thread.

#include <functional>
#include <memory>

#include "Platform/UIKit/RunLoop.h"
#include "Platform/Video/MediaTime.h"
#include "Platform/Video/PlayerItem.h"

namespace video
{
class Player : public std::enable_shared_from_this<Player>, private uikit::RunLoopTimer
{
public:
    // Null for a null item.
    static std::shared_ptr<Player> Make(std::shared_ptr<PlayerItem> item);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const std::shared_ptr<PlayerItem>& GetCurrentItem() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<PlayerItem> item);
    // Replaces the observer; null removes it.
    void SetCurrentItemObserver(std::function<void()> observer, bool initial);

    double GetRate() const { return m_Rate; }
    void SetRate(double rate);
    void Play() { SetRate(1.0); }
    void Pause() { SetRate(0.0); }
    MediaTime GetCurrentTime();
    // Clamped to the item's duration once that is known; never below zero.
    void SeekToTime(MediaTime time);

    bool GetAllowsExternalPlayback() const { return m_ExternalPlayback; }
    void SetAllowsExternalPlayback(bool allows) { m_ExternalPlayback = allows; }

private:
    Player() = default;
    void TakeItem(std::shared_ptr<PlayerItem> item);
    bool Advancing() const;
    double DurationSeconds() const;
    // Moves the time on to the clock's now at the state that held until now.
    void Settle(double now);

    double GetNextFireTime(double now) override;
    void Fire(double now) override;
    void RunLoopGone() override { m_Loop = nullptr; }

    std::shared_ptr<PlayerItem> m_Item;
    std::function<void()> m_ItemObserver;
    uikit::RunLoop* m_Loop = nullptr;
    double m_Rate = 0.0;
    double m_Time = 0.0;
    double m_SettledAt = 0.0;
    bool m_Ended = false;
    bool m_ExternalPlayback = true;
    // Replacements waiting for the script's delay: only the latest is taken.
    int m_Replacement = 0;
};
}  // namespace video
