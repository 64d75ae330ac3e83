#pragma once
// The ads service's record of one placement: its requester, the parameters
// and view of its current ad, its timers, and the flags and counters that
// decide when it is shown and loaded again. A record starts with every member
// zero, false, empty or null, both timers idle, and the state Unavailable.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Client/ads/AdParameters.h"
#include "Client/ads/AdRequester.h"
#include "Client/ads/Ads.h"
#include "Client/ads/View.h"
#include "Client/core/Timer.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {
namespace ads {

struct Ad
{
    AdParameters params;
    lang::Ptr<AdRequester> requester;
    lang::Ptr<View> view;
    lang::Ptr<lang::event::Link> stateLink;
    lang::Ptr<lang::event::Link> trackingLink;
    // Marks the placement expired and tries a reload.
    Timer refreshTimer;
    // Display period and banner rotation.
    Timer displayTimer;
    // Pixels; 0 unless a positioned load gave them.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Set only by the renderer form of load.
    Ads::Renderer renderer;

    // Shown and closed, reported Unavailable, or its renderer impression tracked.
    bool consumed = false;
    // A reload is due.
    bool expired = false;
    // A banner with a positive display interval.
    bool rotating = false;
    // A show was asked while no view could show yet.
    bool showPending = false;
    // The next fetch asks for the passback.
    bool usePassback = false;
    // The previous ad was shown and then closed.
    bool wasShown = false;

    int32_t configCounter = 0;
    // Closes left before an immediate reload.
    int32_t remainingShows = 0;
    // Monotonic milliseconds of the requester's last Ready.
    int64_t loadedAt = 0;
    // The impression tracking of a rewardable ad, held back until it closes.
    std::function<void()> deferredImpression;
    bool awaitingRewardVerification = false;
    Ads::State state = Ads::Unavailable;
    std::vector<std::string> impressionLinks;
    std::vector<std::string> clickLinks;

    // Tracking requests posted and answers received: only the answer to the
    // latest request may settle a reward.
    int32_t trackingPosted = 0;
    int32_t trackingAnswered = 0;

    bool hasRenderer() const { return static_cast<bool>(renderer); }
};

}
}
