#include "Quillon/source/net/CurlSession.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <string>

#include "Quillon/source/net/HttpRequest.h"

namespace net {

namespace {

const size_t MaxIdleHandles = 16;

std::mutex g_trustLock;
std::string g_extraCAFile;
// Counts trust settings: a handle's cached store belongs to the one it was taken under.
std::atomic<uint64_t> g_trustGeneration(0);

CURLcode addExtraCAs(CURL*, void* sslContext, void*)
{
    const std::string file = getExtraTrustedCAFile();
    if (!file.empty())
    {
        // A file that does not load leaves the system's store alone; the
        // certificate check then reports the failure.
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        X509_STORE_load_file(store, file.c_str());
    }
    return CURLE_OK;
}

}

void setExtraTrustedCAFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_trustLock);
    g_extraCAFile = path;
    ++g_trustGeneration;
}

std::string getExtraTrustedCAFile()
{
    std::lock_guard<std::mutex> lock(g_trustLock);
    return g_extraCAFile;
}

CurlSession& CurlSession::instance()
{
    static CurlSession* session = new CurlSession();
    return *session;
}

CurlSession::CurlSession()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_share = curl_share_init();
    if (m_share == nullptr)
        return;
    curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &CurlSession::lockShare);
    curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &CurlSession::unlockShare);
    curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

void CurlSession::lockShare(CURL*, curl_lock_data data, curl_lock_access, void* self)
{
    static_cast<CurlSession*>(self)->m_shareLocks[data].lock();
}

void CurlSession::unlockShare(CURL*, curl_lock_data data, void* self)
{
    static_cast<CurlSession*>(self)->m_shareLocks[data].unlock();
}

CurlSession::PooledHandle CurlSession::acquireHandle()
{
    PooledHandle pooled;
    pooled.trustGeneration = g_trustGeneration;
    while (pooled.handle == nullptr)
    {
        PooledHandle stale;
        {
            std::lock_guard<std::mutex> lock(m_poolLock);
            if (m_idle.empty())
                break;
            const PooledHandle last = m_idle.back();
            m_idle.pop_back();
            if (last.trustGeneration == pooled.trustGeneration)
                pooled = last;
            else
                stale = last;
        }
        cleanUp(stale);
    }
    if (pooled.handle == nullptr)
    {
        pooled.handle = curl_easy_init();
        pooled.multi = pooled.handle != nullptr ? curl_multi_init() : nullptr;
    }
    if (pooled.handle == nullptr)
        return pooled;
    CURL* handle = pooled.handle;
    // The cookie engine needs its (empty) file named once per exchange; the
    // share, set after it, makes the engine use the process-wide store.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");
    if (m_share != nullptr)
        curl_easy_setopt(handle, CURLOPT_SHARE, m_share);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // The authorities come from the system's bundle file alone (the folder
    // holds the same certificates): with a folder named, libcurl parses the
    // whole bundle again for every connection instead of keeping it parsed.
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    return pooled;
}

void CurlSession::releaseHandle(const PooledHandle& pooled)
{
    CURL* handle = pooled.handle;
    // A reset forgets the finished exchange's options and callbacks and keeps
    // the open connections. The cookie file list is released first: a reset
    // would drop it without freeing it.
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, nullptr);
    curl_easy_reset(handle);
    if (pooled.trustGeneration == g_trustGeneration)
    {
        std::lock_guard<std::mutex> lock(m_poolLock);
        if (m_idle.size() < MaxIdleHandles)
        {
            m_idle.push_back(pooled);
            return;
        }
    }
    cleanUp(pooled);
}

void CurlSession::cleanUp(const PooledHandle& pooled)
{
    if (pooled.multi != nullptr)
        curl_multi_cleanup(pooled.multi);
    if (pooled.handle != nullptr)
        curl_easy_cleanup(pooled.handle);
}

void CurlSession::applyTrust(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_SSL_CTX_FUNCTION, getExtraTrustedCAFile().empty() ? nullptr : &addExtraCAs);
}

}
