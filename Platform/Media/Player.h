#pragma once
// Plays one item on the main run loop's clock. Play sets the rate to 1 and
// Pause to 0; the rate observer hears every change, also those the timeline
// makes (a stall, the end, a failure). Playback time moves only while the
// rate is 1 and the item is ready. Periodic observers are called each time
// the playback time passes a multiple of their interval. A streamed item's
// playback waits where its frames have not arrived yet (the rate drops to 0)
// and goes on once they have, unless told to pause meanwhile; a transfer
// that broke fails the item to play to its end there. The movie's AAC sound
// plays with it (MovieSound.h), at the volume the item's audio mix gives its
// track, whenever playback time moves. Observers may destroy the player.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Media/PlayerItem.h"
#include "Platform/UIKit/RunLoop.h"

namespace media
{
class MovieSound;

class Player : private uikit::RunLoopTimer
{
public:
    explicit Player(std::shared_ptr<PlayerItem> item);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    PlayerItem& GetCurrentItem() const { return *m_Item; }
    double GetRate() const { return m_Rate; }
    void SetRateObserver(std::function<void()> observer) { m_RateObserver = std::move(observer); }
    void Play();
    void Pause();
    double GetCurrentTime() const;
    // Moves the playback time at once, within 0 and the duration; a player at its end may play again.
    void SeekToTime(double seconds);
    // The media cannot go on (a frame that does not decode): on the run loop's next turn the item
    // fails to play to its end, as at a timeline's failure time.
    void FailPlayback(const std::string& error);

    // A token for removal.
    int AddPeriodicTimeObserver(double intervalSeconds, std::function<void(double time)> block);
    void RemoveTimeObserver(int token);

private:
    struct Periodic
    {
        double interval;
        double nextTime;
        std::function<void(double)> block;
    };
    enum Event
    {
        kNone,
        kTick,
        kStall,
        kFailure,
        kEnd,
        // A stream's frames have not arrived past this time.
        kAwaitFrames,
    };

    double GetNextFireTime(double now) override;
    void Fire(double now) override;
    void RunLoopGone() override { m_Loop = nullptr; }

    double Now() const;
    bool Advancing() const;
    // The stream of the item while not all of it has arrived; null otherwise.
    const StreamedMovie* Arriving() const;
    // How far playback can go now.
    double Reach(double duration) const;
    void StreamChanged();
    // Moves the playback time to now (no further than the next event).
    void Settle(double now);
    Event NextEvent(double& time, int& tick) const;
    void SetRate(double rate);
    // False when the player went during the call.
    bool Notify(const std::function<void()>& call);
    void Fail(const std::string& error);
    // The sound moves while playback time does; opened the first time it does.
    void SoundFollows();
    void MixChanged();

    std::shared_ptr<PlayerItem> m_Item;
    uikit::RunLoop* m_Loop = nullptr;
    double m_Rate = 0.0;
    double m_Time = 0.0;
    double m_Anchor = 0.0;
    bool m_StallDone = false;
    bool m_FailureDone = false;
    bool m_Ended = false;
    // The clock time at which a stall ends; below 0 while none does.
    double m_StallEnds = -1.0;
    // A failure the media reported, told on the next turn.
    std::string m_PendingFailure;
    // Stopped where a stream's frames have not arrived: it plays on when they do.
    bool m_AwaitingFrames = false;
    int m_StreamToken = 0;
    std::function<void()> m_RateObserver;
    std::unique_ptr<MovieSound> m_Sound;
    bool m_SoundOpened = false;
    std::map<int, Periodic> m_Periodic;
    int m_NextToken = 1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace media
