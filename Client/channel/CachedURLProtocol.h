#pragma once
// The offline web cache as a handler of the client's URL-loading chain: it
// takes secure GET requests (not its own), answers them from the account's
// file when one is stored, and otherwise loads them from the network, passes
// the answer on and keeps a copy when the store's rules allow it (see
// OfflineWebCache). A stored answer comes back with storage not allowed. The
// copy is written by a task of its own with copies of what it writes, so a
// request that ends meanwhile cannot change it. Any thread.

#include <memory>
#include <string>

#include "Client/channel/OfflineWebCache.h"
#include "Quillon/source/net/URLLoading.h"

namespace channel {

class CachedURLProtocol : public net::URLProtocol
{
public:
    // Files go below the directory, one per URL and account.
    CachedURLProtocol(const std::string& directory, const std::string& account);

    bool canHandle(const net::URLRequest& request) const override;
    net::URLResponse load(const net::URLRequest& request) override;

    const OfflineWebCache& store() const { return m_cache; }
    // Writes still running; tests wait for 0.
    static int pendingWrites();

private:
    OfflineWebCache m_cache;
    std::string m_account;
};

// Registers the application's handler (in the caches folder, for the
// account) when true, unregisters it when false.
void setCachedURLProtocolEnabled(bool enabled, const std::string& account);
bool isCachedURLProtocolEnabled();

}
