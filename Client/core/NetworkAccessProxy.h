#pragma once
// How the HTTP client reaches the network. Every operation returns the
// response whatever its status; transport failures throw.

#include <cstdint>
#include <set>
#include <string>

#include "Quillon/source/net/HttpRequest.h"

namespace svc {

// What one exchange may take: its time-out in milliseconds (0 or less: the framework's) and the
// most bytes its answer's body may have (0: the framework's limit).
struct ExchangeLimits
{
    int32_t timeout = 0;
    uint64_t bodyBytes = 0;
};

class NetworkAccessProxy
{
public:
    using Headers = std::set<std::string>;
    using ProgressFunction = net::HttpRequest::ProgressFunction;
    using DataFunction = net::HttpRequest::WriteFunction;

    virtual net::HttpResponse get(const std::string& url, const Headers& headers, const ExchangeLimits& limits) = 0;
    // Empty functions are not set on the request.
    virtual net::HttpResponse get(const std::string& url, const Headers& headers, const ExchangeLimits& limits,
                                  const ProgressFunction& progress, const DataFunction& data) = 0;
    virtual net::HttpResponse post(const std::string& url, const std::string& body, const Headers& headers,
                                   const ExchangeLimits& limits) = 0;
    virtual net::HttpResponse put(const std::string& url, const std::string& body, const Headers& headers,
                                  const ExchangeLimits& limits) = 0;
    // HTTP DELETE.
    virtual net::HttpResponse remove(const std::string& url, const Headers& headers, const ExchangeLimits& limits) = 0;
    virtual ~NetworkAccessProxy();
};

}
