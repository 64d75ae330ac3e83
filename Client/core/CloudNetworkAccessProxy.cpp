#include "Client/core/CloudNetworkAccessProxy.h"

#include <algorithm>

namespace svc {

namespace {

// A time-out of 0 or less keeps the framework's own default.
void prepare(net::HttpRequest& request, const NetworkAccessProxy::Headers& headers, int32_t timeout)
{
    if (timeout > 0)
        request.setTimeout(timeout);
    std::for_each(headers.begin(), headers.end(), HeaderCollector(request));
}

}

NetworkAccessProxy::~NetworkAccessProxy() = default;

net::HttpResponse CloudNetworkAccessProxy::get(const std::string& url, const Headers& headers, int32_t timeout)
{
    net::HttpRequest request;
    prepare(request, headers, timeout);
    return request.get(url);
}

net::HttpResponse CloudNetworkAccessProxy::get(const std::string& url, const Headers& headers, int32_t timeout,
                                               const ProgressFunction& progress, const DataFunction& data)
{
    net::HttpRequest request;
    prepare(request, headers, timeout);
    if (progress)
        request.setProgressFunction(progress);
    if (data)
        request.setWriteFunction(data);
    return request.get(url);
}

net::HttpResponse CloudNetworkAccessProxy::post(const std::string& url, const std::string& body,
                                                const Headers& headers, int32_t timeout)
{
    net::HttpRequest request;
    prepare(request, headers, timeout);
    return request.post(url, body);
}

net::HttpResponse CloudNetworkAccessProxy::put(const std::string& url, const std::string& body,
                                               const Headers& headers, int32_t timeout)
{
    net::HttpRequest request;
    prepare(request, headers, timeout);
    return request.put(url, body);
}

net::HttpResponse CloudNetworkAccessProxy::remove(const std::string& url, const Headers& headers, int32_t timeout)
{
    net::HttpRequest request;
    prepare(request, headers, timeout);
    return request.del(url);
}

}
