#pragma once
// A small URL-loading chain for the client's own loaders: a request goes to
// the first registered protocol handler that takes it, else to the network
// (GET through net::HttpRequest, redirects followed). Handlers see every
// request of those loaders and may answer it themselves; a request a handler
// sends on to the network carries its marker so that it is not taken again.
// Blocking: loaders call it on threads of their own. Registration from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

using URLHeaders = std::vector<std::pair<std::string, std::string>>;

struct URLRequest
{
    std::string url;
    std::string method = "GET";
    URLHeaders headers;
    int32_t timeoutMillis = 60000;
    // Set by a handler on what it sends to the network itself.
    bool sentByHandler = false;
};

struct URLResponse
{
    bool ok = false;  // false: no answer (the error says why)
    std::string error;
    int32_t status = 0;
    URLHeaders headers;  // names as received
    std::string body;
    std::string url;  // the final one
    bool redirected = false;
    // False when the answer must not go into another cache (a handler keeps its own copy).
    bool storageAllowed = true;
};

class URLProtocol
{
public:
    virtual ~URLProtocol() = default;
    virtual bool canHandle(const URLRequest& request) const = 0;
    virtual URLResponse load(const URLRequest& request) = 0;
};

// A handler is registered at most once; the latest registered is asked first.
void registerURLProtocol(const std::shared_ptr<URLProtocol>& protocol);
void unregisterURLProtocol(const std::shared_ptr<URLProtocol>& protocol);
bool isURLProtocolRegistered(const std::shared_ptr<URLProtocol>& protocol);

URLResponse loadURL(const URLRequest& request);
// The network alone, whatever is registered.
URLResponse loadFromNetwork(const URLRequest& request);

}
