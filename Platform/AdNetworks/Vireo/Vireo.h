#pragma once
// The Vireo video ad network as its callers see it: one configuration per
// process with an app id and zone ids, the status of each zone, and video
// ads played for a zone. Availability changes and the ad's progress arrive
// on the main run loop. The control functions are for tests: the zones'
// fill, the latency, and how a playing ad ends.

#include <memory>
#include <string>
#include <vector>

namespace vireo
{
enum ZoneStatus
{
    ZoneStatusUnknown = 0,
    ZoneStatusOff = 1,
    ZoneStatusLoading = 2,
    ZoneStatusActive = 3,
};

// Hears every zone's availability; given at configuration.
class Delegate
{
public:
    virtual void OnZoneAvailabilityChanged(bool available, const std::string& zone) = 0;

protected:
    ~Delegate() = default;
};

// Hears one ad's progress.
class AdDelegate
{
public:
    virtual void OnAdStarted() = 0;
    // `shown`: the ad was on screen.
    virtual void OnAdAttemptFinished(bool shown, const std::string& zone) = 0;

protected:
    ~AdDelegate() = default;
};

// Only the first call counts. The delegate stays until Reset.
void Configure(const std::string& appId, const std::vector<std::string>& zoneIds, Delegate* delegate, bool logging);
ZoneStatus GetZoneStatus(const std::string& zone);
// An inactive zone (or an ad already playing) finishes unshown.
void PlayVideoAd(const std::string& zone, const std::weak_ptr<AdDelegate>& delegate);
// Ends the playing ad (shown once it started).
void CancelAd();

namespace control
{
struct Configuration
{
    int count = 0;
    std::string appId;
    std::vector<std::string> zoneIds;
    bool logging = false;
};

// Forgets the configuration, the delegate, the fill and the playing ad.
void Reset();
const Configuration& GetConfiguration();
// Seconds of the main run loop's clock before each answer.
void SetLatency(double seconds);
// A filled configured zone becomes active (and the delegate hears of it);
// an unfilled one off. Zones are unfilled until set.
void SetFill(const std::string& zone, bool filled);
bool IsPlaying();
std::string GetPlayingZone();
// The playing ad ends after being shown; its zone stays active while filled.
void FinishAd();
}  // namespace control
}  // namespace vireo
