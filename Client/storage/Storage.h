#pragma once
// String values under string keys on the storage service, for the logged-in
// account. Writes are versioned: the last hash the service gave for a key is
// kept in an encrypted local file of the account and sent with the next
// write; a write the service refuses as a conflict is reported with both
// values, or resolved by the caller's resolver and written with force. Keys
// can be scoped under placeholders the service fills in, and values travel
// plain ("SDKv1") or compressed ("SDKv2"). Each operation runs on a thread of
// its own; callbacks run on the thread that pumps the event queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace svc {

class Identity;

class Storage
{
public:
    enum KeyScope : int32_t
    {
        KEY_SCOPE_NONE = 0,          // keys as given
        KEY_SCOPE_CLIENT = 1,        // "[my]/[client]/" + escaped key
        KEY_SCOPE_DIST_CHANNEL = 2,  // "[my]/[client]/[distChannel]/" + escaped key
        // any other value: the escaped key alone
    };

    enum UploadMode : int32_t
    {
        UPLOAD_MODE_PLAIN = 1,
        UPLOAD_MODE_COMPRESSED = 2,  // and every other value
    };

    enum ErrorCode : int32_t
    {
        ERROR_INVALID_ARGUMENTS = 1,
        ERROR_NOT_FOUND = 2,
        ERROR_CONFLICT = 3,
        ERROR_OTHER = 4,
        ERROR_NETWORK = 5,
    };

    using SetSuccess = std::function<void(const std::string& key)>;
    using ConflictFailure = std::function<void(const std::string& key, ErrorCode code, const std::string& localValue,
                                               const std::string& serverValue)>;
    using Failure = std::function<void(const std::string& key, ErrorCode code)>;
    using Resolver = std::function<std::string(const std::string& key, const std::string& localValue,
                                               const std::string& serverValue)>;
    using GetSuccess = std::function<void(const std::string& key, const std::string& value)>;
    using AccountsSuccess = std::function<void(const std::string& key, const std::map<std::string, std::string>& values)>;

    // Throws svc::Exception "Storage: Identity is null." for null.
    Storage(Identity* identity, KeyScope scope);
    // Callbacks not yet run are dropped; running operations finish on their own.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // A conflict is reported as ERROR_CONFLICT with the value the service holds.
    void set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
             const ConflictFailure& onFailure, UploadMode mode = UPLOAD_MODE_COMPRESSED);
    // A conflict asks the resolver for the value to write with force. When the service holds no
    // value and the resolver answers "", nothing is written and the write counts as done. A
    // resolver that throws refuses the write: an svc::Exception fails it with its code's error,
    // any other error with ERROR_INVALID_ARGUMENTS.
    void set(const std::string& key, const std::string& value, const SetSuccess& onSuccess, const Failure& onFailure,
             const Resolver& resolver, UploadMode mode = UPLOAD_MODE_COMPRESSED);
    void get(const std::string& key, const GetSuccess& onSuccess, const Failure& onFailure);
    // The values of the accounts the service listed.
    void getFromAccounts(const std::vector<std::string>& accountIds, const std::string& key,
                         const AccountsSuccess& onSuccess, const Failure& onFailure);

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
