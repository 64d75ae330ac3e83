#pragma once
// The client side of the "ads" service's ad protocol for one placement: it
// fetches one ad at a time ("ad"), reports each state change with the
// answer's key/value map, keeps the passback token the server may hand out,
// and sends the tracking events of the placement's ads: impressions
// ("track/image"), clicks ("track/link") and video progress ("track/video").
//
// fetch and the tracking calls block on the network: the ads service runs
// them on its worker. Their results come back only as posted events, which
// the event pump delivers; listeners never run inside these calls. getState
// and setTrackingParameters may be called from any thread.
//
// The class also keeps the process-wide "User-Agent" header line that its own
// requests, the ads content caches and the tracking-link sender carry.

#include <cstdint>
#include <map>
#include <string>

#include "Quillon/source/lang/Event.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/lang/Object.h"

namespace svc {

class ServiceRequest;

namespace ads {

class Config;

class AdRequester : public lang::Object
{
public:
    enum State : int32_t
    {
        Idle = 0,
        Fetching = 1,
        Ready = 2,   // the last answer was a JSON object with a "type" member
        Failed = 3,  // it had none, or the request or the reading of its answer failed
    };

    using Parameters = std::map<std::string, std::string>;

    // Posted on every state change, with the answer's map (empty for Fetching
    // and for failures without an answer to read).
    lang::event::Event<void(const std::string& placement, State state, const Parameters& response)> stateChanged;
    // Posted after every tracking request that was sent.
    lang::event::Event<void(const std::string& placement, const std::string& path, bool success, std::string voucher)>
        trackingEventSent;

    // The configuration outlives the requester.
    AdRequester(const std::string& placement, Config* config);
    ~AdRequester() override;

    // Sends one ad request unless one is under way. The size goes as "vw" and
    // "vh" when both are positive; usePassback sends the stored passback token.
    void fetch(int width, int height, bool usePassback, bool wasShown);
    void trackImage(const std::string& adId);
    void trackLink(const std::string& linkId);
    void trackVideo(const std::string& adId, int percentComplete);
    void trackLink(const std::string& linkId, int percentComplete);
    // percentComplete -1: none is sent.
    void sendTrackingEvent(const std::string& path, const std::string& idKey, const std::string& id,
                           int percentComplete);

    State getState();
    std::string getPlacement() const { return m_placement; }
    // Extra values for the "cs" member of tracking events.
    void setTrackingParameters(const Parameters& values);

    // May be empty while no user agent could be read.
    static std::string userAgentHeader();
    static void addUserAgentHeader(ServiceRequest& request);

private:
    // Sets the state and posts it when it changed; under m_mutex.
    void changeState(State state, const Parameters& response);

    std::string m_placement;
    State m_state;
    Parameters m_trackingParameters;
    // Touched by fetch alone, which runs one at a time.
    std::string m_passbackInfo;
    std::string m_passback;
    lang::Mutex m_mutex;
    Config* m_config;
};

}
}
