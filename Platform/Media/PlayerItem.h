#pragma once
// What a player plays: an asset and its status, which settles (ready to
// play, or failed) once the timeline's ready time has passed on the main run
// loop; a streamed asset's once its first second of frames has arrived (the
// whole clip, when shorter), or as failed when its transfer fails first. The
// status observer hears the change. When playback reaches the
// end, or fails before it, the notification centre carries the news with
// the item as its object (a failure's text as "error").

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/URLAsset.h"

namespace media
{
extern const char* const kPlayerItemDidPlayToEndTimeNotification;
extern const char* const kPlayerItemFailedToPlayToEndTimeNotification;

enum ItemStatus
{
    kItemStatusUnknown = 0,
    kItemStatusReadyToPlay = 1,
    kItemStatusFailed = 2,
};

// The volume of one audio track, as an audio mix sets it.
struct AudioMixInputParameters
{
    int trackID = 0;
    float volume = 1.0f;
};

class PlayerItem
{
public:
    explicit PlayerItem(std::shared_ptr<URLAsset> asset);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    ItemStatus GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    // Seconds; 0 until the item is ready.
    double GetDuration() const;
    const URLAsset& GetAsset() const { return *m_Asset; }
    // Null for none.
    void SetStatusObserver(std::function<void()> observer) { m_Observer = std::move(observer); }
    // The volumes of the sound tracks: the player's sound takes its track's at once.
    void SetAudioMix(std::vector<AudioMixInputParameters> mix);
    const std::vector<AudioMixInputParameters>& GetAudioMix() const { return m_AudioMix; }

private:
    friend class Player;
    // A streamed asset's first frames may be missing still.
    void SettleWhenStreamed();
    // An empty failure goes by the timeline.
    void Settle(const std::string& failure = std::string());

    std::shared_ptr<URLAsset> m_Asset;
    ItemStatus m_Status = kItemStatusUnknown;
    std::string m_Error;
    std::function<void()> m_Observer;
    std::vector<AudioMixInputParameters> m_AudioMix;
    // The player's own hooks: the status, told before the observer, and the audio mix.
    std::function<void()> m_PlayerHook;
    std::function<void()> m_MixHook;
    int m_StreamToken = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
}  // namespace media
