#include "Client/core/HttpClient.h"

#include <atomic>
#include <exception>
#include <memory>

#include "Client/core/CloudNetworkAccessProxy.h"
#include "Client/core/Exception.h"
#include "Client/core/PostCallback.h"
#include "Client/core/Request.h"
#include "Quillon/source/net/HttpRequestException.h"

namespace svc {

namespace {

std::atomic<int32_t> g_defaultTimeout(0);

}

class HttpClient::Impl
{
public:
    Impl() : ownedProxy(std::make_unique<CloudNetworkAccessProxy>()), activeProxy(ownedProxy.get()) {}

    // Makes the owned proxy the active one again and destroys the
    // implementation, dropping the callbacks posted for it.
    static void deleteLater(Impl* impl)
    {
        impl->activeProxy = impl->ownedProxy.get();
        removeCallbackOwner(impl);
        delete impl;
    }

    // Runs one send and turns what the network layer throws into svc::Exception.
    template <class Send>
    net::HttpResponse execute(Send send)
    {
        try
        {
            return send(*activeProxy);
        }
        catch (const net::HttpRequestException& e)
        {
            throw Exception(std::string("HTTP Exception: ") + e.what());
        }
        catch (const std::exception& e)
        {
            throw Exception(std::string("Standard exception: ") + e.what());
        }
        catch (...)
        {
            throw Exception("Unknown exception");
        }
    }

    std::unique_ptr<CloudNetworkAccessProxy> ownedProxy;
    NetworkAccessProxy* activeProxy;
};

HttpClient& HttpClient::instance()
{
    static HttpClient* client = new HttpClient();
    return *client;
}

HttpClient::HttpClient() : m_impl(new Impl()) {}

HttpClient::~HttpClient()
{
    Impl::deleteLater(m_impl);
}

void HttpClient::setDefaultTimeout(int32_t milliseconds)
{
    g_defaultTimeout = milliseconds;
}

int32_t HttpClient::getDefaultTimeout()
{
    return g_defaultTimeout;
}

int32_t HttpClient::timeoutFor(const Request& request)
{
    if (request.getTimeout() != 0)
        return request.getTimeout();
    const int32_t fallback = g_defaultTimeout;
    return fallback >= 1 ? fallback : 0;
}

net::HttpResponse HttpClient::get(const Request& request, const ProgressFunction& progress, const DataFunction& data)
{
    const std::string url = request.getUrl();
    const ExchangeLimits limits{timeoutFor(request), request.getBodyLimit()};
    return m_impl->execute([&](NetworkAccessProxy& proxy) {
        if (!progress && !data)
            return proxy.get(url, request.getHeaders(), limits);
        return proxy.get(url, request.getHeaders(), limits, progress, data);
    });
}

net::HttpResponse HttpClient::post(const Request& request, bool)
{
    const std::string url = request.getUrl();
    const ExchangeLimits limits{timeoutFor(request), request.getBodyLimit()};
    return m_impl->execute(
        [&](NetworkAccessProxy& proxy) { return proxy.post(url, request.getBody(), request.getHeaders(), limits); });
}

net::HttpResponse HttpClient::remove(const Request& request)
{
    const std::string url = request.getUrl();
    const ExchangeLimits limits{timeoutFor(request), request.getBodyLimit()};
    return m_impl->execute([&](NetworkAccessProxy& proxy) { return proxy.remove(url, request.getHeaders(), limits); });
}

}
