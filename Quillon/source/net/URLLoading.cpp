/*
 * Loads a URL through the most recently registered handler that accepts it, or else with an HTTP
 * GET. The registry functions and the handler lookup share one process-wide list guarded by one
 * mutex, which is released before any handler code runs. Failures of the network path that arrive
 * as std::exception become an error text in the response, whereas whatever a handler throws passes
 * through loadURL to the caller.
 */
#include "Quillon/source/net/URLLoading.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "Quillon/source/net/HttpRequest.h"

namespace net {

namespace {

// A local static is built on first use, so handlers can be registered even while other files'
// globals are being set up.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The caller must hold registryMutex for as long as it uses the returned reference.
std::vector<std::shared_ptr<URLProtocol>>& registry()
{
    static std::vector<std::shared_ptr<URLProtocol>> protocols;
    return protocols;
}

std::shared_ptr<URLProtocol> handlerFor(const URLRequest& request)
{
    // Working on a copy lets canHandle register or unregister handlers without deadlocking on the
    // mutex, and keeps each handler alive if another thread removes it meanwhile.
    std::vector<std::shared_ptr<URLProtocol>> protocols;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        protocols = registry();
    }
    // Walks from the newest to the oldest, so a later registration overrides an earlier one.
    for (auto it = protocols.rbegin(); it != protocols.rend(); ++it)
        if ((*it)->canHandle(request))
            return *it;
    return nullptr;
}

// Splits at the first colon only: "X-Time: 10:30" gives "X-Time" and "10:30". A line without a
// colon becomes a name with an empty value.
std::pair<std::string, std::string> splitHeaderLine(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {line, std::string()};
    size_t start = colon + 1;
    while (start < line.size() && line[start] == ' ')
        ++start;
    return {line.substr(0, colon), line.substr(start)};
}

}

void registerURLProtocol(const std::shared_ptr<URLProtocol>& protocol)
{
    // Keeps null out of the list, since handlerFor calls through each entry unchecked.
    if (!protocol)
        return;
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<std::shared_ptr<URLProtocol>>& protocols = registry();
    // A handler that is already registered keeps its place; registering it again does not make it
    // the newest.
    if (std::find(protocols.begin(), protocols.end(), protocol) == protocols.end())
        protocols.push_back(protocol);
}

void unregisterURLProtocol(const std::shared_ptr<URLProtocol>& protocol)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<std::shared_ptr<URLProtocol>>& protocols = registry();
    // Removing a handler that is not in the list does nothing. A load already running in it goes
    // on.
    protocols.erase(std::remove(protocols.begin(), protocols.end(), protocol), protocols.end());
}

bool isURLProtocolRegistered(const std::shared_ptr<URLProtocol>& protocol)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    const std::vector<std::shared_ptr<URLProtocol>>& protocols = registry();
    return std::find(protocols.begin(), protocols.end(), protocol) != protocols.end();
}

URLResponse loadURL(const URLRequest& request)
{
    // The local shared_ptr keeps the handler alive until load returns, even if it is unregistered
    // during the call.
    if (const std::shared_ptr<URLProtocol> handler = handlerFor(request))
        return handler->load(request);
    return loadFromNetwork(request);
}

URLResponse loadFromNetwork(const URLRequest& request)
{
    URLResponse response;
    if (request.method != "GET")
    {
        response.error = "Only GET requests are loaded";
        return response;
    }
    try
    {
        HttpRequest http;
        http.setTimeout(request.timeoutMillis);
        for (const auto& header : request.headers)
            http.setHeader(header.first + ": " + header.second);
        const HttpResponse answer = http.get(request.url);
        // Any answer from the server counts as ok, whatever its status: a 404 gives ok with status
        // 404.
        response.ok = true;
        response.status = answer.statusCode;
        response.body = answer.body;
        response.url = answer.url.empty() ? request.url : answer.url;
        // This compares text, so it relies on the fallback above: an empty answer URL would
        // otherwise read as a redirect.
        response.redirected = response.url != request.url;
        for (const std::string& line : answer.headers)
            response.headers.push_back(splitHeaderLine(line));
    }
    catch (const std::exception& error)
    {
        response.error = error.what();
    }
    return response;
}

}
