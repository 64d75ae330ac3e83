#pragma once
// The server's time, independent of the device's wall clock: `sync` asks the
// session service for the time and accepts it only with a valid signature
// made with the client secret; afterwards `getTime` carries it on with the
// monotonic clock, without the network.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svc {

class IdentityBase;

class NetworkTime
{
public:
    using SuccessFunction = std::function<void(int64_t time)>;
    using FailureFunction = std::function<void(int32_t code, const std::string& message)>;

    // The account identity and the client secret, which signs but is never sent.
    NetworkTime(IdentityBase* identity, const std::string& clientSecret);
    // Results of syncs still running are dropped.
    virtual ~NetworkTime();
    NetworkTime(const NetworkTime&) = delete;
    NetworkTime& operator=(const NetworkTime&) = delete;

    // Returns at once; either function may be empty. A signature that does not
    // match fails with (400, "Signature didn't match") and keeps the last time.
    void sync(const SuccessFunction& onSuccess, const FailureFunction& onFailure);
    // Seconds since the epoch; 0 before the first accepted answer.
    int64_t getTime() const;
    bool isSynced() const;

private:
    class Impl;
    std::shared_ptr<Impl> m_impl;
};

// The secret padded with "=" to 32 characters; a longer one is used as it is.
std::string networkTimeSigningKey(const std::string& clientSecret);
// Base64url of HMAC-SHA256 over the decimal time, without "=".
std::string networkTimeSignature(const std::string& signingKey, int64_t time);

}
