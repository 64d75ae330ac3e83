#pragma once
// The process-wide HTTP client of the cloud services. It executes a prepared
// request as GET, POST or DELETE and returns the response whatever its status;
// every failure of the network layer becomes svc::Exception with code -1
// ("HTTP Exception: ", "Standard exception: " or "Unknown exception").
// Sends hold no lock: many workers send at once.

#include <cstdint>

#include "Client/core/NetworkAccessProxy.h"

namespace svc {

class Request;

class HttpClient
{
public:
    using ProgressFunction = NetworkAccessProxy::ProgressFunction;
    using DataFunction = NetworkAccessProxy::DataFunction;

    // Made on first use; never torn down, since a detached worker may still
    // be sending when the process exits.
    static HttpClient& instance();

    net::HttpResponse get(const Request& request, const ProgressFunction& progress, const DataFunction& data);
    // Both values of the flag send the same request.
    net::HttpResponse post(const Request& request, bool flag);
    net::HttpResponse remove(const Request& request);

    // The process-wide default time-out in milliseconds, for requests without
    // one of their own; 0 (the start) leaves the framework's default.
    static void setDefaultTimeout(int32_t milliseconds);
    static int32_t getDefaultTimeout();
    // The request's own time-out, else the default when it is 1 or more, else 0.
    static int32_t timeoutFor(const Request& request);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    virtual ~HttpClient();

private:
    HttpClient();

    class Impl;
    Impl* m_impl;
};

}
