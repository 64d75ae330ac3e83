#pragma once
// What a player plays: an asset, its status, which settles (ready to play, or failed as the asset's
// script says) once the script's delay has passed on the main run loop, its duration once ready,
// and the audio mix that sets its audio tracks' volumes. The status observer hears the initial
// status when it is set (if asked) and every change. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Video/MediaTime.h"
#include "Platform/Video/URLAsset.h"

namespace video
{
struct AudioMixInputParameters
{
    int trackID = 0;
    float volume = 1.0f;
    MediaTime at;
};

struct AudioMix
{
    std::vector<AudioMixInputParameters> inputParameters;
};

class PlayerItem : public std::enable_shared_from_this<PlayerItem>
{
public:
    enum Status
    {
        kStatusUnknown = 0,
        kStatusReadyToPlay = 1,
        kStatusFailed = 2,
    };

    static std::shared_ptr<PlayerItem> Make(std::shared_ptr<URLAsset> asset);

    Status GetStatus() const { return m_Status; }
    const MediaError& GetError() const { return m_Error; }
    // Invalid until ready.
    MediaTime GetDuration() const;
    URLAsset& GetAsset() const { return *m_Asset; }
    const std::shared_ptr<URLAsset>& GetAssetRef() const { return m_Asset; }
    // Replaces the observer; null removes it.
    void SetStatusObserver(std::function<void()> observer, bool initial);
    void SetAudioMix(const AudioMix& mix);
    // Null while none was set.
    const AudioMix* GetAudioMix() const { return m_HasAudioMix ? &m_AudioMix : nullptr; }

private:
    friend class Player;
    explicit PlayerItem(std::shared_ptr<URLAsset> asset) : m_Asset(std::move(asset)) {}
    void Settle();

    std::shared_ptr<URLAsset> m_Asset;
    Status m_Status = kStatusUnknown;
    MediaError m_Error;
    AudioMix m_AudioMix;
    bool m_HasAudioMix = false;
    std::function<void()> m_Observer;
    // The player that plays it, told before the status changes.
    std::function<void()> m_PlayerHook;
};
}  // namespace video
