/*
 * Holds the registered network services and runs multi-network requests one at a time.
 * startRequest queues a request and, when it is at the top, sends it to each named service; a
 * reply, a time-out and an unknown name all end that service's part through answer(). Once no part
 * is outstanding, finishIfDone calls the handler, takes the request off the queue and starts the
 * next. The queue keeps the running request alive, while timers and service callbacks hold it
 * weakly.
 */
#include "Client/social/SocialServiceManager.h"

#include "Client/social/BaseSocialService.h"
#include "Client/social/MainQueue.h"
#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialSettings.h"
#include "Client/social/SocialLog.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

// An unknown service and a time-out share the code, so the message alone tells them apart: for a
// service "X", description() gives "X error 2000: no answer in time".
SocialServiceResponsePtr errorResponse(const std::string& serviceName, const std::string& message)
{
    auto response = std::make_shared<SocialServiceResponse>();
    response->serviceName = serviceName;
    response->error = SocialError(serviceName, kSocialErrorNoService, {}, message);
    return response;
}

}

SocialServiceManager& SocialServiceManager::sharedInstance()
{
    // Never deleted, so the plain `this` held by timers and service callbacks stays valid to the
    // end of the process.
    static SocialServiceManager* manager = new SocialServiceManager();
    return *manager;
}

void SocialServiceManager::configure(const std::vector<Social::Service>& services)
{
    for (const Social::Service service : services)
    {
        switch (service)
        {
        case Social::FACEBOOK:
            createService("FacebookService");
            break;
        case Social::WEIBO:
            // Order matters if both classes report the same service name: the first registered
            // stays and createService skips the second.
            createService("SinaWeiboAdvancedService");
            createService("SinaWeiboService");
            break;
        case Social::TWITTER:
            createService("TwitterService");
            break;
        case Social::OTHERS:
            m_shareToOtherEnabled = true;
            break;
        case Social::PLATFORM:
            createService("GameCenterService");
            break;
        case Social::KAKAOTALK:
            createService("KakaoTalkService");
            break;
        default:
            m_shareToOtherEnabled = false;
            break;
        }
    }
}

void SocialServiceManager::createService(const std::string& className)
{
    if (!socialServicesEnabled())
        return;
    const SocialServiceClass* serviceClass = findSocialServiceClass(className);
    // A class without an availability test counts as unavailable.
    if (serviceClass == nullptr || !serviceClass->isAvailable || !serviceClass->isAvailable())
        return;
    // Tested before create(), so a duplicate does not cost a second instance.
    if (m_socialServices.count(serviceClass->serviceName()) != 0)
        return;
    std::shared_ptr<BaseSocialService> service = serviceClass->create();
    if (service == nullptr)
        return;
    // Read before the pointer is moved into the map, as the same call needs the name for its key.
    const std::string name = service->serviceName();
    m_socialServices.emplace(name, std::move(service));
}

uint64_t SocialServiceManager::getNumOfServices() const
{
    return m_socialServices.size();
}

std::vector<std::string> SocialServiceManager::getServiceNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_socialServices)
        names.push_back(entry.first);
    return names;
}

BaseSocialService* SocialServiceManager::socialServiceForName(const std::string& name) const
{
    // Borrowed from the registry; a caller that must outlast a reset() takes the shared pointer
    // instead.
    return sharedServiceForName(name).get();
}

std::shared_ptr<BaseSocialService> SocialServiceManager::sharedServiceForName(const std::string& name) const
{
    const auto found = m_socialServices.find(name);
    return found != m_socialServices.end() ? found->second : nullptr;
}

bool SocialServiceManager::onOpenUrl(const std::string& url, Social::AppLinkData* appLinkData,
                                     const std::string& sourceApplication)
{
    bool handled = false;
    // A copy: a service may configure others while it looks at the URL.
    const auto services = m_socialServices;
    // The service is called on the left of the ||; with `handled` first, short-circuiting would
    // skip the services after the one that took the URL.
    for (const auto& entry : services)
        handled = entry.second->onOpenUrl(url, appLinkData, sourceApplication) || handled;
    return handled;
}

void SocialServiceManager::onActivate(bool active)
{
    // Iterates over a copy, so a service may change the registry meanwhile, and the copy keeps
    // each service alive through the loop.
    const auto services = m_socialServices;
    for (const auto& entry : services)
        entry.second->onActivate(active);
}

void SocialServiceManager::startRequest(const std::shared_ptr<SocialServiceRequest>& request,
                                        const std::vector<std::string>& services, SocialServiceResponsesHandler handler)
{
    auto metaData = std::make_shared<SocialServiceRequestMetaData>();
    metaData->request = request;
    metaData->services = services;
    metaData->handler = std::move(handler);
    m_pendingRequests.push(metaData);
    // True only when nothing was queued before; otherwise finishIfDone starts the request when its
    // turn comes.
    if (m_pendingRequests.top() == metaData)
        startRequestWithMetaData(metaData);
}

void SocialServiceManager::startRequestWithMetaData(const std::shared_ptr<SocialServiceRequestMetaData>& metaData)
{
    if (metaData == nullptr)
        return;
    // Set in full before any service is asked: with three names and an unknown first one, the
    // count goes from 3 to 2. Counting up along the way could reach 0 early and finish the request
    // too soon.
    metaData->outstanding = metaData->services.size();
    metaData->responses.clear();
    metaData->answered.assign(metaData->services.size(), false);
    // Time spent waiting in the queue does not count: the limit runs from here.
    const double timeout = socialRequestTimeoutSeconds();
    const std::vector<std::string> names = metaData->services;
    // A part is identified by its index, not its name, so a service listed twice owes two answers.
    for (size_t index = 0; index < names.size(); ++index)
    {
        const std::string& name = names[index];
        const std::shared_ptr<BaseSocialService> service = sharedServiceForName(name);
        if (service == nullptr)
        {
            lang::log::write(kSocialLogTag, lang::log::Warning, "SocialServiceManager - unsupported service: %s",
                             name.c_str());
            answer(metaData, index, errorResponse(name, "unsupported service"));
            continue;
        }
        const std::weak_ptr<SocialServiceRequestMetaData> weak = metaData;
        // The timer is not cancelled when the service answers; it fires later and finds the
        // request gone or its part answered.
        runOnMainQueueAfter(timeout, [this, weak, index, name]() {
            const std::shared_ptr<SocialServiceRequestMetaData> pending = weak.lock();
            // answer() would drop a second answer anyway; testing here also keeps a false warning
            // out of the log.
            if (pending == nullptr || pending->answered[index])
                return;
            lang::log::write(kSocialLogTag, lang::log::Warning, "SocialServiceManager - no answer from %s in time",
                             name.c_str());
            answer(pending, index, errorResponse(name, "no answer in time"));
        });
        service->startRequest(metaData->request, [this, weak, index](const SocialServiceResponsePtr& response) {
            const std::shared_ptr<SocialServiceRequestMetaData> pending = weak.lock();
            // A null response does not count as an answer: the part stays open until a real one or
            // the time-out.
            if (pending == nullptr || response == nullptr)
                return;
            lang::log::write(kSocialLogTag, lang::log::Info, "response serviceName: %s, error: %s",
                             response->serviceName.c_str(),
                             response->error ? response->error->description().c_str() : "(null)");
            answer(pending, index, response);
        });
    }
    // Without services no answer would ever come and the queue would stay blocked, so the handler
    // gets an empty list now.
    if (names.empty())
        finishIfDone(metaData);
}

void SocialServiceManager::answer(const std::shared_ptr<SocialServiceRequestMetaData>& metaData, size_t index,
                                  const SocialServiceResponsePtr& response)
{
    // A late answer, or one for a request that is no longer under way.
    if (metaData->answered[index] || m_pendingRequests.top() != metaData)
        return;
    // Marked before the handler can run, so that no part is counted twice; the count is unsigned
    // and would wrap below 0.
    metaData->answered[index] = true;
    metaData->responses.push_back(response);
    --metaData->outstanding;
    finishIfDone(metaData);
}

void SocialServiceManager::finishIfDone(const std::shared_ptr<SocialServiceRequestMetaData>& metaData)
{
    if (metaData->outstanding != 0)
        return;
    // The request is still at the top here, so one started from inside the handler queues up
    // behind it and is not sent until after the pop.
    if (metaData->handler)
        metaData->handler(metaData->responses);
    // The handler may have called reset() and even started a new request; popping then would
    // remove the wrong one.
    if (m_pendingRequests.top() != metaData)
        return;
    m_pendingRequests.pop();
    // `next` holds its own share of the request, which may finish and be popped inside this very
    // call if its answers come at once.
    if (const std::optional<std::shared_ptr<SocialServiceRequestMetaData>> next = m_pendingRequests.top())
        startRequestWithMetaData(*next);
}

void SocialServiceManager::setClientSecret(const std::string& secret, const std::string& serviceName)
{
    // No other class is consulted: a secret for any other service name is dropped with a warning.
    const SocialServiceClass* serviceClass = findSocialServiceClass("KakaoTalkService");
    if (serviceClass != nullptr && serviceClass->serviceName && serviceClass->serviceName() == serviceName &&
        serviceClass->setClientSecret)
    {
        serviceClass->setClientSecret(secret);
        return;
    }
    lang::log::write(kSocialLogTag, lang::log::Warning,
                     "SocialServiceManager - unsupported service %s to setClientSecret", serviceName.c_str());
}

void SocialServiceManager::reset()
{
    m_socialServices.clear();
    // Handlers of the dropped requests are not called; a later answer finds its request gone or no
    // longer at the top.
    m_pendingRequests.clear();
    m_shareToOtherEnabled = false;
}

}
