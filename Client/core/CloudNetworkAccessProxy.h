#pragma once
// The network through the framework's net::HttpRequest: one request object per
// call, so the proxy holds no state and serves many threads at once.

#include "Client/core/NetworkAccessProxy.h"

namespace svc {

class CloudNetworkAccessProxy : public NetworkAccessProxy
{
public:
    net::HttpResponse get(const std::string& url, const Headers& headers, const ExchangeLimits& limits) override;
    net::HttpResponse get(const std::string& url, const Headers& headers, const ExchangeLimits& limits,
                          const ProgressFunction& progress, const DataFunction& data) override;
    net::HttpResponse post(const std::string& url, const std::string& body, const Headers& headers,
                           const ExchangeLimits& limits) override;
    net::HttpResponse put(const std::string& url, const std::string& body, const Headers& headers,
                          const ExchangeLimits& limits) override;
    net::HttpResponse remove(const std::string& url, const Headers& headers, const ExchangeLimits& limits) override;
};

// Hands each header line to a request, for std::for_each over a header set.
class HeaderCollector
{
public:
    explicit HeaderCollector(net::HttpRequest& request) : m_request(request) {}
    void operator()(const std::string& line) const { m_request.setHeader(line); }

private:
    net::HttpRequest& m_request;
};

}
