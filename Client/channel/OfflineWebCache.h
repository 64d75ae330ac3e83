#pragma once
// The offline web cache's store: which requests it takes, which answers it
// keeps, and one file per URL and account in its folder. An answer is kept
// when it is a 200 to a secure GET without credentials, its "Cache-Control"
// gives a "max-age=" of at least a week and says neither "no-store" nor
// "private", it was not redirected and its URL carries no token. A file that
// cannot be read is a miss and is deleted. Any thread; one writer per file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Client/channel/WebCacheRecord.h"

namespace channel {

class OfflineWebCache
{
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static const int64_t MinimumMaxAge = 604800;  // seconds: a week

    explicit OfflineWebCache(const std::string& directory);

    // Secure GET requests the cache did not send itself.
    static bool canHandle(const std::string& scheme, const std::string& method, bool sentByCache);
    // The number after the first "max-age=" up to a ","; 0 without one.
    static int64_t maxAge(const std::string& cacheControl);
    static bool shouldStore(int32_t status, const Headers& requestHeaders, const Headers& responseHeaders,
                            bool redirected, const std::string& url);
    // The file of the URL for the account: the MD5 of both, in lower-case hexadecimal.
    std::string pathFor(const std::string& url, const std::string& account) const;

    bool lookup(const std::string& url, const std::string& account, WebCacheRecord& record) const;
    // Written to a temporary file and renamed, so a reader never sees half a record.
    bool store(const std::string& url, const std::string& account, const WebCacheRecord& record) const;

private:
    std::string m_directory;
};

// The device's system version read as a number is below 6.0; false when it is not a number.
bool isSystemVersionBelow6(const std::string& systemVersion);

}
