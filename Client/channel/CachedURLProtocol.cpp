/*
 * Answers requests from the offline web cache or, on a miss, from the network, and stores what may
 * be kept on a separate thread. One handler at most is installed for the application; the enabling
 * function replaces it under a mutex. A count of running writes, shared by all instances, rises
 * before a writer starts and falls when it ends.
 */
#include "Client/channel/CachedURLProtocol.h"

#include <atomic>
#include <exception>
#include <mutex>

#include "Client/channel/ChannelConstants.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"

namespace channel {

namespace {

std::atomic<int> writesRunning{0};

std::mutex& installedMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Callers must hold installedMutex, since the pointer itself has no protection.
std::shared_ptr<CachedURLProtocol>& installed()
{
    static std::shared_ptr<CachedURLProtocol> protocol;
    return protocol;
}

std::string schemeOf(const std::string& url)
{
    const size_t colon = url.find("://");
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

void logCache(const std::string& text, lang::SourcePlace where = lang::SourcePlace::current())
{
    // The text goes in as an argument, not as the format, so percent signs in a message are not
    // read as format directives.
    lang::log::write({names::LogTag, where}, lang::log::Info, "%s", text.c_str());
}

}

CachedURLProtocol::CachedURLProtocol(const std::string& directory, const std::string& account)
    : m_cache(directory), m_account(account)
{
}

int CachedURLProtocol::pendingWrites()
{
    return writesRunning.load();
}

bool CachedURLProtocol::canHandle(const net::URLRequest& request) const
{
    return OfflineWebCache::canHandle(schemeOf(request.url), request.method, request.sentByHandler);
}

net::URLResponse CachedURLProtocol::load(const net::URLRequest& request)
{
    WebCacheRecord record;
    const bool hit = m_cache.lookup(request.url, m_account, record);
    logCache("CachedURLProtocol startLoading from cache: " + std::string(hit ? "YES" : "NO"));
    if (hit)
    {
        net::URLResponse response;
        response.ok = true;
        response.status = record.status;
        response.headers = record.headers;
        response.body = record.body;
        response.url = request.url;
        response.storageAllowed = false;
        return response;
    }

    // The mark goes on a copy, as the caller's request is const. canHandle passes it on to the
    // cache's rule, which is how the handler knows its own request and leaves it alone.
    net::URLRequest marked = request;
    marked.sentByHandler = true;
    net::URLResponse response = net::loadFromNetwork(marked);
    // A failed load goes back as it came, and nothing is stored.
    if (!response.ok)
        return response;
    const bool keep =
        OfflineWebCache::shouldStore(response.status, request.headers, response.headers, response.redirected, request.url);
    if (!keep)
        return response;
    // Set only on an answer that the store will keep; the others return with the flag as the
    // network load left it.
    response.storageAllowed = false;

    WebCacheRecord copy;
    copy.status = response.status;
    copy.url = request.url;
    copy.headers = response.headers;
    copy.body = response.body;
    // The writer gets copies of the cache and the account, because this handler may be gone before
    // the write ends.
    const OfflineWebCache cache = m_cache;
    const std::string account = m_account;
    // Counted before the thread starts; counting inside it would let pendingWrites give 0 while a
    // write is still about to begin.
    ++writesRunning;
    try
    {
        lang::Thread writer(lang::Functor([cache, account, copy]() {
                                if (!cache.store(copy.url, account, copy))
                                    logCache("CachedURLProtocol: the copy was not written");
                                --writesRunning;
                            }),
                            false);
    }
    catch (const std::exception&)
    {
        // No writer was started, so its count is taken back here. The answer is still returned,
        // only without a stored copy.
        --writesRunning;
    }
    return response;
}

void setCachedURLProtocolEnabled(bool enabled, const std::string& account)
{
    std::lock_guard<std::mutex> lock(installedMutex());
    std::shared_ptr<CachedURLProtocol>& protocol = installed();
    // The old handler goes first even when enabling, so a second call with another account
    // replaces it and does not leave two in the chain.
    if (protocol)
        net::unregisterURLProtocol(protocol);
    protocol.reset();
    if (!enabled)
        return;
    protocol = std::make_shared<CachedURLProtocol>(uikit::GetUserDirectory(uikit::kCachesDirectory), account);
    net::registerURLProtocol(protocol);
}

bool isCachedURLProtocolEnabled()
{
    std::lock_guard<std::mutex> lock(installedMutex());
    return installed() != nullptr;
}

}
