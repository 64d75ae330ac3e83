/*
 * Queues tracking URLs on a dispatcher that the sender owns, where the static send makes the
 * request and turns a standard exception into a log line.
 */
#include "Client/ads/TrackingEventSender.h"

#include "Client/ads/AdRequester.h"
#include "Client/ads/UrlSchemes.h"
#include "Client/core/Cloud.h"
#include "Client/core/Exception.h"
#include "Client/core/TaskDispatcher.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpStatusName.h"

namespace svc {
namespace ads {

TrackingEventSender::~TrackingEventSender() = default;

DefaultTrackingEventSender::DefaultTrackingEventSender() : m_dispatcher(new TaskDispatcher(true, false)) {}

DefaultTrackingEventSender::~DefaultTrackingEventSender()
{
    // Letting go of the dispatcher is what makes the destructor wait for the queue.
    m_dispatcher = nullptr;
}

void DefaultTrackingEventSender::track3rdParty(const std::string& url)
{
    // The task copies the URL and calls a static method, so it uses neither the sender nor the
    // caller's string.
    m_dispatcher->enqueue([url]() { send(url); });
}

void DefaultTrackingEventSender::send(const std::string& url)
{
    try
    {
        if (!isWebUrl(url))
            throw Exception("Only http and https URLs are fetched");
        net::HttpRequest request;
        const std::string userAgent = AdRequester::userAgentHeader();
        if (!userAgent.empty())
            request.setHeader(userAgent);
        request.setTimeout(Cloud::getNetworkTimeout());
        unsigned long received = 0;
        request.setWriteFunction([&received](const char*, unsigned long length) -> unsigned long {
            received += length;
            // Accepting 0 bytes of a block ends the transfer as a failure. A body of exactly 65536
            // bytes still passes.
            return received > MaxBodyBytes ? 0 : length;
        });
        const int32_t status = request.get(url).statusCode;
        // Any 2xx status is a success, so an empty 204 is not logged.
        if (status < 200 || status > 299)
            throw Exception(net::httpStatusName(status), status);
    }
    catch (const std::exception& e)
    {
        lang::log::write("Ads/DefaultTrackingEventSender", lang::log::Error,
                         "Failed to send 3rd party tracking event: %s. URI: %s", e.what(), url.c_str());
    }
}

}
}
