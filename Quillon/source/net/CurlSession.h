#pragma once
// The process-wide libcurl state: global set-up, one share (cookie store, name
// cache and TLS sessions, locked for use from many threads) and a pool of idle
// easy handles, each keeping its open connections, so that requests reuse
// connections without two threads ever using one connection cache at once.
// Made on first use and never torn down: a detached worker may still be
// inside a request when the process exits.

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace net {

class CurlSession
{
public:
    static CurlSession& instance();

    // A handle with the share, the cookie engine, web schemes only, bounded
    // redirects and certificate checks; null when none can be made.
    CURL* acquireHandle();
    // Back to the pool with its connections, or cleaned up when the pool is full.
    void releaseHandle(CURL* handle);

    // Sets or clears the TLS set-up callback that adds the extra trusted CAs.
    static void applyTrust(CURL* handle);

private:
    CurlSession();

    static void lockShare(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
    static void unlockShare(CURL* handle, curl_lock_data data, void* self);

    CURLSH* m_share;
    std::mutex m_shareLocks[CURL_LOCK_DATA_LAST];
    std::mutex m_poolLock;
    std::vector<CURL*> m_idle;
};

}
