/*
 * Sends HTTP requests for the client, one framework request per call. Each method lets prepare put
 * the limits and header lines on a fresh request, then sends it with its own verb and returns the
 * response as it came. Nothing is caught or judged here, so a status such as 404 is the caller's
 * to check.
 */
#include "Client/core/CloudNetworkAccessProxy.h"

#include <algorithm>

namespace svc {

namespace {

// A time-out of 0 or less, and a body limit of 0, keep the framework's own.
void prepare(net::HttpRequest& request, const NetworkAccessProxy::Headers& headers, const ExchangeLimits& limits)
{
    if (limits.timeout > 0)
        request.setTimeout(limits.timeout);
    // Passed on even when 0, unlike the time-out, which is filtered above.
    request.setBodySizeLimit(limits.bodyBytes);
    // std::for_each copies the collector, but it holds a reference, so the copy still writes to
    // this request.
    std::for_each(headers.begin(), headers.end(), HeaderCollector(request));
}

}

NetworkAccessProxy::~NetworkAccessProxy() = default;

net::HttpResponse CloudNetworkAccessProxy::get(const std::string& url, const Headers& headers, const ExchangeLimits& limits)
{
    net::HttpRequest request;
    prepare(request, headers, limits);
    return request.get(url);
}

net::HttpResponse CloudNetworkAccessProxy::get(const std::string& url, const Headers& headers, const ExchangeLimits& limits,
                                               const ProgressFunction& progress, const DataFunction& data)
{
    net::HttpRequest request;
    prepare(request, headers, limits);
    // Either function may be empty and is then skipped; with both empty this does the same as the
    // shorter get.
    if (progress)
        request.setProgressFunction(progress);
    if (data)
        request.setWriteFunction(data);
    return request.get(url);
}

net::HttpResponse CloudNetworkAccessProxy::post(const std::string& url, const std::string& body,
                                                const Headers& headers, const ExchangeLimits& limits)
{
    net::HttpRequest request;
    prepare(request, headers, limits);
    return request.post(url, body);
}

net::HttpResponse CloudNetworkAccessProxy::put(const std::string& url, const std::string& body,
                                               const Headers& headers, const ExchangeLimits& limits)
{
    net::HttpRequest request;
    prepare(request, headers, limits);
    return request.put(url, body);
}

net::HttpResponse CloudNetworkAccessProxy::remove(const std::string& url, const Headers& headers, const ExchangeLimits& limits)
{
    net::HttpRequest request;
    prepare(request, headers, limits);
    return request.del(url);
}

}
