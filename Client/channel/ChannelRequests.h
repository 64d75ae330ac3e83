#pragma once
// The channel's traffic with the "channel" service: the front page address,
// group and single-video content, new-item counts and playback tracking.
// Every operation returns at once; the exchange runs on a detached thread
// with copies of what it needs (taken from the configuration on the calling
// thread), and its one result is posted to the event pump. Results that
// arrive after this object is gone are dropped, except those of the service
// addresses (callServiceUrl, reportPlaybackEvent), which have no owner.
//
// Identifiers and tracking addresses come from content, links and the page:
// group and video ids must be safe path pieces (isSafeIdentifier), and a
// tracking address must name the channel service on a host of the cloud's
// domain with safe path pieces; anything else fails at once, with a log line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {
class IdentityBase;
class ServiceRequest;
}

namespace channel {

class ChannelConfig;

class ChannelRequests : public lang::Object
{
public:
    using TextSuccess = std::function<void(const std::string& text)>;
    using CountSuccess = std::function<void(int32_t count)>;
    using Done = std::function<void()>;

    // A tracking address as the request it becomes.
    struct TrackingRequest
    {
        std::string service;
        std::string version;
        std::string path;
        std::vector<std::pair<std::string, std::string>> parameters;
    };

    // Neither may be null (svc::Exception); both must outlive this object's calls.
    ChannelRequests(ChannelConfig* config, svc::IdentityBase* identity);
    ~ChannelRequests() override;

    // The page address with the device query, the locale, the bundle and the
    // group, every value percent-encoded. The access token is not put in it.
    void getChannelFrontUrl(const std::string& groupId, const TextSuccess& success, const Done& failure);
    void getGroupContent(const std::string& groupId, const TextSuccess& success, const Done& failure);
    void getVideoContent(const std::string& videoId, const std::string& groupId, const TextSuccess& success,
                         const Done& failure);
    // No request for an empty group or the gaming group: the failure is posted at once.
    void getNewItemsCount(const std::string& groupId, const std::string& fromEpoch, const CountSuccess& success,
                          const Done& failure);
    // Its result is posted with no owner: it runs even when this object is gone by then.
    void callServiceUrl(const std::string& address, const Done& success, const Done& failure);
    // The address followed by "&event=" and the event name.
    void reportPlaybackEvent(const std::string& address, const std::string& eventName, const Done& success,
                             const Done& failure);

    // False for an address that is not a channel tracking address (see above).
    static bool trackingRequestOf(const std::string& address, const std::string& service, TrackingRequest& request);
    // The count of a new-items body: "newItems" when it is a number, else 0;
    // util::JSON::ParseError for text that is no JSON document.
    static int32_t newItemsOf(const std::string& body);

    // Results dropped because their object was gone, since the process started.
    static int32_t droppedResultCount();

private:
    class Worker;

    std::string frontPageBase() const;
    std::string contentPath(const std::string& groupId, const std::string& videoId) const;
    void addDeviceParameters(svc::ServiceRequest& request) const;
    static void logRefusal(const char* why);
    void postFailure(const Done& failure, const char* why) const;

    ChannelConfig* m_config;
    lang::Ptr<svc::IdentityBase> m_identity;
    // Lives as long as this object; workers hold it weakly.
    std::shared_ptr<int> m_alive;
};

}
