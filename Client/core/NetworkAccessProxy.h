#pragma once
// How the HTTP client reaches the network. Every operation returns the
// response whatever its status; transport failures throw.

#include <cstdint>
#include <set>
#include <string>

#include "Quillon/source/net/HttpRequest.h"

namespace svc {

class NetworkAccessProxy
{
public:
    using Headers = std::set<std::string>;
    using ProgressFunction = net::HttpRequest::ProgressFunction;
    using DataFunction = net::HttpRequest::WriteFunction;

    virtual net::HttpResponse get(const std::string& url, const Headers& headers, int32_t timeout) = 0;
    // Empty functions are not set on the request.
    virtual net::HttpResponse get(const std::string& url, const Headers& headers, int32_t timeout,
                                  const ProgressFunction& progress, const DataFunction& data) = 0;
    virtual net::HttpResponse post(const std::string& url, const std::string& body, const Headers& headers,
                                   int32_t timeout) = 0;
    virtual net::HttpResponse put(const std::string& url, const std::string& body, const Headers& headers,
                                  int32_t timeout) = 0;
    // HTTP DELETE.
    virtual net::HttpResponse remove(const std::string& url, const Headers& headers, int32_t timeout) = 0;
    virtual ~NetworkAccessProxy();
};

}
