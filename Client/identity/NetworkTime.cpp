#include "Client/identity/NetworkTime.h"

#include <atomic>
#include <mutex>

#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/MessageSigning.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ServiceRequest.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/BaseN.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const size_t SigningKeyLength = 32;
// Seconds since 1970: after the start and before the year 10000. Milliseconds of
// any time in range fit in 64 bits with room for the monotonic clock's part.
const int64_t LatestServerTime = 253402300799;

struct SignedTime
{
    int64_t time;
    std::string signature;
};

SignedTime readSignedTime(const std::string& body)
{
    util::JSON answer;
    try
    {
        answer.parse(body);
    }
    catch (const std::exception& e)
    {
        throw Exception(e.what(), -2);
    }
    if (!answer.isObject() || !answer.hasNumber("time") || !answer.hasString("signature"))
        throw Exception("The time answer holds no numeric \"time\" and string \"signature\"", -2);
    const SignedTime signedTime{answer.getLong("time"), answer.getString("signature")};
    if (signedTime.time <= 0 || signedTime.time > LatestServerTime)
        throw Exception("The time answer's \"time\" " + std::to_string(signedTime.time) + " is out of range", -2);
    return signedTime;
}

}

std::string networkTimeSigningKey(const std::string& clientSecret)
{
    std::string key = clientSecret;
    if (key.size() < SigningKeyLength)
        key.append(SigningKeyLength - key.size(), '=');
    return key;
}

std::string networkTimeSignature(const std::string& signingKey, int64_t time)
{
    std::string text = util::encodeBase64Url(crypto::hmacSha256(signingKey, std::to_string(time)));
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

class NetworkTime::Impl : public std::enable_shared_from_this<NetworkTime::Impl>
{
public:
    Impl(IdentityBase* identity, const std::string& clientSecret)
        : identity(identity), signingKey(networkTimeSigningKey(clientSecret)), revoked(false)
    {
    }

    void sync(const SuccessFunction& onSuccess, const FailureFunction& onFailure)
    {
        try
        {
            if (identity == nullptr)
                throw Exception("NetworkTime: Identity is null.");
            const ServiceRequest request("session", "1", "apps/" + identity->getClientId() + "/time");
            const net::HttpResponse response =
                HttpClientScope().sendRequestWithRetry(*identity, request, IdentityBase::DeviceTokenFallback);
            const SignedTime answer = readSignedTime(response.body);
            if (answer.signature != networkTimeSignature(signingKey, answer.time))
            {
                if (onFailure)
                    deliver([onFailure]() { onFailure(400, "Signature didn't match"); });
                return;
            }
            {
                std::lock_guard<std::mutex> lock(timesMutex);
                serverTimeMs = answer.time * 1000;
                syncMonotonicMs = lang::getMonotonicMillis();
            }
            if (onSuccess)
            {
                const int64_t time = answer.time;
                deliver([onSuccess, time]() { onSuccess(time); });
            }
        }
        catch (const Exception& e)
        {
            fail(onFailure, e.getErrorCode(), e.what());
        }
        catch (const std::exception& e)
        {
            fail(onFailure, -1, e.what());
        }
    }

    void fail(const FailureFunction& onFailure, int32_t code, const std::string& message)
    {
        if (onFailure)
            deliver([onFailure, code, message]() { onFailure(code, message); });
    }

    void deliver(const std::function<void()>& call)
    {
        std::shared_ptr<Impl> self = shared_from_this();
        postCallback(this, [self, call]() {
            if (!self->revoked.load())
                call();
        });
    }

    int64_t getTime()
    {
        std::lock_guard<std::mutex> lock(timesMutex);
        if (serverTimeMs == 0)
            return 0;
        const double millis =
            static_cast<double>(serverTimeMs + lang::getMonotonicMillis() - syncMonotonicMs);
        return static_cast<int64_t>(millis * 0.001);
    }

    bool isSynced()
    {
        std::lock_guard<std::mutex> lock(timesMutex);
        return serverTimeMs != 0;
    }

    const lang::Ptr<IdentityBase> identity;
    const std::string signingKey;
    std::atomic<bool> revoked;
    std::mutex timesMutex;
    int64_t serverTimeMs = 0;
    int64_t syncMonotonicMs = 0;
};

NetworkTime::NetworkTime(IdentityBase* identity, const std::string& clientSecret)
    : m_impl(std::make_shared<Impl>(identity, clientSecret))
{
}

NetworkTime::~NetworkTime()
{
    m_impl->revoked = true;
    removeCallbackOwner(m_impl.get());
}

void NetworkTime::sync(const SuccessFunction& onSuccess, const FailureFunction& onFailure)
{
    std::shared_ptr<Impl> impl = m_impl;
    lang::Thread worker(lang::Functor([impl, onSuccess, onFailure]() { impl->sync(onSuccess, onFailure); }), false);
}

int64_t NetworkTime::getTime() const
{
    return m_impl->getTime();
}

bool NetworkTime::isSynced() const
{
    return m_impl->isSynced();
}

}
