#include "Client/identity/Time.h"

#include <atomic>

#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ServiceRequest.h"
#include "Client/identity/Identity.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

class Time::Impl : public std::enable_shared_from_this<Time::Impl>
{
public:
    explicit Impl(IdentityBase* identity) : identity(identity), revoked(false) {}

    void query(const SuccessFunction& onSuccess, const FailureFunction& onFailure)
    {
        try
        {
            if (identity == nullptr)
                throw Exception("Time: Identity is null.");
            const ServiceRequest request("identity", "2.0", "time");
            const net::HttpResponse response =
                HttpClientScope().sendRequestWithRetry(*identity, request, IdentityBase::DeviceTokenFallback);
            const int64_t time = readTimeAnswer(response.body);
            deliver([onSuccess, time]() { onSuccess(time); });
        }
        catch (const Exception& e)
        {
            const int32_t code = e.getErrorCode();
            const std::string message = e.what();
            deliver([onFailure, code, message]() { onFailure(code, message); });
        }
        catch (const std::exception& e)
        {
            const std::string message = e.what();
            deliver([onFailure, message]() { onFailure(-1, message); });
        }
    }

    // Runs on the pumping thread only while the Time object lives.
    void deliver(const std::function<void()>& call)
    {
        std::shared_ptr<Impl> self = shared_from_this();
        postCallback(this, [self, call]() {
            if (!self->revoked.load())
                call();
        });
    }

    const lang::Ptr<IdentityBase> identity;
    std::atomic<bool> revoked;
};

int64_t readTimeAnswer(const std::string& body)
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
    if (!answer.isObject() || !answer.hasNumber("time"))
        throw Exception("The time answer holds no numeric \"time\"", -2);
    return answer.getLong("time");
}

Time::Time(IdentityBase* identity) : m_impl(std::make_shared<Impl>(identity)) {}

Time::Time(Identity* identity) : Time(identity != nullptr ? identity->getIdentityBase() : nullptr) {}

Time::~Time()
{
    m_impl->revoked = true;
    removeCallbackOwner(m_impl.get());
}

void Time::get(const SuccessFunction& onSuccess, const FailureFunction& onFailure)
{
    if (!onSuccess || !onFailure)
        return;
    std::shared_ptr<Impl> impl = m_impl;
    lang::Thread worker(lang::Functor([impl, onSuccess, onFailure]() { impl->query(onSuccess, onFailure); }), false);
}

}
