#pragma once
// The key/value storage service of the cloud fake, under "/storage/1.0/",
// authorised by an account's access token (401 otherwise). Keys are kept as
// sent, placeholders ("[my]/[client]/") included.
// - POST "state" (form "key", "value", "encoding", "hash", "force"): stores
//   the value and its encoding under a new hash ("h1", "h2", ... across the
//   service) and answers [{"hash"}]; 409 when the key is stored, "force" is
//   "false" and "hash" differs from the stored one; 400 without a key.
// - GET "state?key=K": [{"hash", "value", "encoding"}]; 404 for an absent key.
// - POST "states/query" {"keys": [K], "accountIds": [...]}: {"result":
//   [{"accountId", "states": [{"value", "encoding"}]}]} for the accounts
//   that hold the key, in the order asked.

#include <map>
#include <mutex>
#include <string>

#include "TestSupport/CloudFake/CloudFake.h"

namespace testsupport {

class FakeStorageService
{
public:
    static const char* const StatePath;
    static const char* const QueryPath;

    struct Stored
    {
        std::string value;
        std::string encoding;
        std::string hash;
    };

    explicit FakeStorageService(CloudFake& fake);
    FakeStorageService(const FakeStorageService&) = delete;
    FakeStorageService& operator=(const FakeStorageService&) = delete;

    // Stores as a write of the account would, under a new hash; answers it.
    std::string store(const std::string& accountId, const std::string& key, const std::string& value,
                      const std::string& encoding);
    bool has(const std::string& accountId, const std::string& key) const;
    // Empty fields when absent.
    Stored stored(const std::string& accountId, const std::string& key) const;

private:
    std::string accountOf(const RecordedRequest& request) const;
    LoopbackReply write(const RecordedRequest& request);
    LoopbackReply read(const RecordedRequest& request);
    LoopbackReply query(const RecordedRequest& request);
    std::string storeLocked(const std::string& accountId, const std::string& key, const std::string& value,
                            const std::string& encoding);

    CloudFake& m_fake;
    mutable std::mutex m_mutex;
    int m_writes = 0;
    std::map<std::string, std::map<std::string, Stored>> m_values;
};

}
