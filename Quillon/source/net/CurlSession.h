#pragma once
// The process-wide libcurl state: global set-up, one share (cookie store and
// name cache, locked for use from many threads) and a pool of idle easy
// handles, each keeping its open connections, TLS sessions and parsed store of
// trusted authorities, so that requests reuse them without two threads ever
// using one handle at once. A handle taken under an earlier trust setting
// (setExtraTrustedCAFile) is never used again, and its TLS sessions go with it:
// a resumed session skips the certificate check.
// Made on first use and never torn down: a detached worker may still be
// inside a request when the process exits.

#include <curl/curl.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace net {

class CurlSession
{
public:
    static CurlSession& instance();

    struct PooledHandle
    {
        CURL* handle = nullptr;
        // The handle's transfers run in it (runTransfer), which keeps its connections between them;
        // null when none could be made.
        CURLM* multi = nullptr;
        uint64_t trustGeneration = 0;  // the trust setting it was taken under
    };

    // A handle with the share, the cookie engine, web schemes only, no
    // redirects of its own and certificate checks; a null handle when none can be made.
    PooledHandle acquireHandle();
    // Back to the pool with its connections, or cleaned up when the pool is
    // full or the trust setting changed since it was taken.
    void releaseHandle(const PooledHandle& pooled);

    // Sets or clears the TLS set-up callback that adds the extra trusted CAs.
    static void applyTrust(CURL* handle);

private:
    CurlSession();
    static void cleanUp(const PooledHandle& pooled);

    static void lockShare(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
    static void unlockShare(CURL* handle, curl_lock_data data, void* self);

    CURLSH* m_share;
    std::mutex m_shareLocks[CURL_LOCK_DATA_LAST];
    std::mutex m_poolLock;
    std::vector<PooledHandle> m_idle;
};

}
