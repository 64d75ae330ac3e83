/*
 * Keeps one process-wide record of the configured zones, their fill and the ad being played, and
 * answers every request through the run loop after the set latency. A zone starts as loading, and
 * settle then moves it to active or off according to its fill. PlayVideoAd needs an active zone
 * and no other ad playing; CancelAd and FinishAd both end the ad through finish. Zone changes go
 * to the delegate given at configuration, while an ad's progress goes to the weakly held delegate
 * passed with the play.
 */
#include "Platform/AdNetworks/Vireo/Vireo.h"

#include <algorithm>
#include <map>

#include "Platform/AdNetworks/Delivery.h"

namespace vireo
{
namespace
{
struct State
{
    control::Configuration configuration;
    Delegate* delegate = nullptr;
    double latency = 0.0;
    std::map<std::string, bool> fill;
    std::map<std::string, ZoneStatus> status;
    bool playing = false;
    bool started = false;
    std::string playingZone;
    std::weak_ptr<AdDelegate> adDelegate;
    // Answers queued before a Reset are dropped.
    int generation = 0;
};

State& state()
{
    static State* instance = new State();
    return *instance;
}

bool isConfigured(const std::string& zone)
{
    const std::vector<std::string>& zones = state().configuration.zoneIds;
    return state().configuration.count > 0 && std::find(zones.begin(), zones.end(), zone) != zones.end();
}

void later(std::function<void()> task)
{
    // The generation is captured when the task is queued: one queued at 0 is dropped if Reset has
    // made it 1 before it runs.
    const int generation = state().generation;
    adnetworks::DeliverAfter(state().latency, [generation, task]() {
        if (state().generation == generation)
            task();
    });
}

// The zone's status follows its fill, with the delegate told of a change.
void settle(const std::string& zone)
{
    later([zone]() {
        if (!isConfigured(zone))
            return;
        // Fill is read when the task runs, not when it was queued. If SetFill(true) and
        // SetFill(false) both come within the latency, both tasks see false: the first moves a
        // loading zone to off, the second finds no change. A zone whose fill was never set reads
        // as false.
        const bool available = state().fill[zone];
        const ZoneStatus next = available ? ZoneStatusActive : ZoneStatusOff;
        if (state().status[zone] == next)
            return;
        // Stored before the callback, so a delegate that asks for the zone's status there gets the
        // new one.
        state().status[zone] = next;
        if (state().delegate != nullptr)
            state().delegate->OnZoneAvailabilityChanged(available, zone);
    });
}

void finish(bool shown)
{
    // The ad's details are copied and the state cleared before the callback, so the delegate can
    // start the next ad from inside OnAdAttemptFinished.
    const std::weak_ptr<AdDelegate> delegate = state().adDelegate;
    const std::string zone = state().playingZone;
    state().playing = false;
    state().started = false;
    state().playingZone.clear();
    state().adDelegate.reset();
    if (const auto held = delegate.lock())
        held->OnAdAttemptFinished(shown, zone);
}
}  // namespace

void Configure(const std::string& appId, const std::vector<std::string>& zoneIds, Delegate* delegate, bool logging)
{
    control::Configuration& configuration = state().configuration;
    // Ignored calls are still counted, so count tells how often Configure was called, not whether
    // it took effect.
    if (configuration.count++ > 0)
        return;
    configuration.appId = appId;
    configuration.zoneIds = zoneIds;
    configuration.logging = logging;
    state().delegate = delegate;
    for (const std::string& zone : zoneIds)
    {
        // Loading equals neither possible outcome, so the first answer counts as a change and is
        // reported even when the zone turns out to be off.
        state().status[zone] = ZoneStatusLoading;
        settle(zone);
    }
}

ZoneStatus GetZoneStatus(const std::string& zone)
{
    // Returning early also keeps operator[] below from adding an entry for a zone that was never
    // configured.
    if (!isConfigured(zone))
        return ZoneStatusUnknown;
    return state().status[zone];
}

void PlayVideoAd(const std::string& zone, const std::weak_ptr<AdDelegate>& delegate)
{
    if (state().playing || GetZoneStatus(zone) != ZoneStatusActive)
    {
        // Even a refusal is answered later, so the caller never hears OnAdAttemptFinished from
        // inside its own PlayVideoAd call.
        later([delegate, zone]() {
            if (const auto held = delegate.lock())
                held->OnAdAttemptFinished(false, zone);
        });
        return;
    }
    state().playing = true;
    state().playingZone = zone;
    state().adDelegate = delegate;
    later([]() {
        if (!state().playing)
            return;
        state().started = true;
        if (const auto held = state().adDelegate.lock())
            held->OnAdStarted();
    });
}

void CancelAd()
{
    // An ad cancelled before its start was answered reports false, a started one true.
    if (state().playing)
        finish(state().started);
}

namespace control
{
void Reset()
{
    // The new State would start again at generation 0, so the raised number is carried over;
    // otherwise old queued answers could match again.
    const int generation = state().generation + 1;
    state() = State();
    state().generation = generation;
}

const Configuration& GetConfiguration() { return state().configuration; }

void SetLatency(double seconds) { state().latency = seconds; }

void SetFill(const std::string& zone, bool filled)
{
    state().fill[zone] = filled;
    settle(zone);
}

bool IsPlaying() { return state().playing; }

std::string GetPlayingZone() { return state().playingZone; }

void FinishAd()
{
    if (state().playing)
        finish(true);
}
}  // namespace control
}  // namespace vireo
