#pragma once
// The process-wide registry of the network service objects, by service name,
// and the queue of multi-network requests: one runs at a time, later ones wait
// in arrival order. Each service's part of a request has a time-out (the
// "SocialRequestTimeout" setting): a service that has not answered by then
// counts as answered with error 2000, and its late answer is dropped, so one
// silent network cannot hold every later request back.
//
// Services are made only while the "SocialServicesEnabled" setting is on.
// Main thread; no locks. A handler runs where the answer that finished its
// request completed, which may be inside startRequest.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/social/Queue.h"
#include "Client/social/Social.h"
#include "Client/social/SocialServiceRequestMetaData.h"

namespace svc {

class BaseSocialService;

class SocialServiceManager
{
public:
    static SocialServiceManager& sharedInstance();

    // For each value in order: FACEBOOK, WEIBO, TWITTER, PLATFORM and KAKAOTALK
    // register their classes, OTHERS turns sharing through other applications
    // on and any other value turns it off.
    void configure(const std::vector<Social::Service>& services);
    // Registers one service of the class, unless the class is missing or
    // unavailable, or a service of its name is registered already.
    void createService(const std::string& className);

    bool isOtherEnabled() const { return m_shareToOtherEnabled; }
    uint64_t getNumOfServices() const;
    // In name order.
    std::vector<std::string> getServiceNames() const;
    // Null when none is registered under the name.
    BaseSocialService* socialServiceForName(const std::string& name) const;
    std::shared_ptr<BaseSocialService> sharedServiceForName(const std::string& name) const;

    // Asks every registered service, even after one has taken the URL.
    bool onOpenUrl(const std::string& url, Social::AppLinkData* appLinkData, const std::string& sourceApplication);
    void onActivate(bool active);

    void startRequest(const std::shared_ptr<SocialServiceRequest>& request, const std::vector<std::string>& services,
                      SocialServiceResponsesHandler handler);
    void startRequestWithMetaData(const std::shared_ptr<SocialServiceRequestMetaData>& metaData);
    size_t pendingRequestCount() const { return m_pendingRequests.size(); }

    static void setClientSecret(const std::string& secret, const std::string& serviceName);

    // For tests: forgets every service and queued request, and turns sharing
    // through other applications off, as at start.
    void reset();

private:
    SocialServiceManager() = default;

    void answer(const std::shared_ptr<SocialServiceRequestMetaData>& metaData, size_t index,
                const SocialServiceResponsePtr& response);
    void finishIfDone(const std::shared_ptr<SocialServiceRequestMetaData>& metaData);

    std::map<std::string, std::shared_ptr<BaseSocialService>> m_socialServices;
    // The top is the request under way.
    Queue<std::shared_ptr<SocialServiceRequestMetaData>> m_pendingRequests;
    bool m_shareToOtherEnabled = false;
};

}
