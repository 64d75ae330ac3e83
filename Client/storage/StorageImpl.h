#pragma once
// The storage service's implementation. Operations hold it through a shared
// reference, so it outlives the Storage object while they or their
// follow-ups run; once the Storage object is gone nothing more is reported.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/storage/Storage.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class IdentityLevel2;

class Storage::Impl : public std::enable_shared_from_this<Storage::Impl>
{
public:
    // Throws svc::Exception "Storage::Storage: Invalid 'identity' argument." for null.
    Impl(IdentityLevel2* identity, KeyScope scope);
    ~Impl();

    // Stops every report of this implementation.
    void close();

    void set(const std::string& key, const std::string& value, const SetSuccess& onSuccess,
             const ConflictFailure& onFailure, UploadMode mode);
    void set(const std::string& key, const std::string& value, const SetSuccess& onSuccess, const Failure& onFailure,
             const Resolver& resolver, UploadMode mode);
    void get(const std::string& key, const GetSuccess& onSuccess, const Failure& onFailure);
    void getFromAccounts(const std::vector<std::string>& accountIds, const std::string& key,
                         const AccountsSuccess& onSuccess, const Failure& onFailure);

    std::string scopeKey(const std::string& key) const;
    static std::string encodeValue(const std::string& value, const std::string& encoding);
    // Throws svc::Exception code -2 for text that does not decode.
    static std::string decodeValue(const std::string& text, const std::string& encoding);
    static ErrorCode errorOf(int32_t exceptionCode);
    // "vantor_storage_hashes_" + the current account id.
    std::string hashFileName() const;
    static std::string readHash(const std::string& file, const std::string& sentKey);
    static void writeHash(const std::string& file, const std::string& sentKey, const std::string& hash);
    static void eraseHash(const std::string& file, const std::string& sentKey);

    // Operations of any Storage still running in the process.
    static size_t runningOperations();

    // Runs the operation on a detached thread of its own, holding this implementation.
    void start(const std::function<void()>& operation);

private:
    void post(const std::function<void()>& callback);
    void sendKeyValue(const std::string& key, const std::string& value, bool force, const SetSuccess& onSuccess,
                      UploadMode mode);
    void sendResolvedValue(const std::string& key, const std::string& resolved, const SetSuccess& onSuccess,
                           const Failure& onFailure, UploadMode mode);
    // The resolver's answer; false when it refused (threw), after reporting the failed write.
    static bool resolveConflict(const Resolver& resolver, const std::string& key, const std::string& localValue,
                                const std::string& serverValue, std::string& resolved, const Failure& onFailure);

    std::string m_keyPrefix;
    lang::Ptr<IdentityLevel2> m_identity;
    bool m_scoped;
    std::atomic<bool> m_closed{false};
};

}
