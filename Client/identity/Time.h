#pragma once
// Asks the identity service once for the server's current time (seconds) and
// delivers it through callbacks on the pumping thread. Nothing is checked or
// kept; see NetworkTime for the signed time that is carried on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svc {

class Identity;
class IdentityBase;

class Time
{
public:
    using SuccessFunction = std::function<void(int64_t time)>;
    using FailureFunction = std::function<void(int32_t code, const std::string& message)>;

    // The account identity, kept alive by the queries that run.
    explicit Time(IdentityBase* identity);
    // The public identity's account identity.
    explicit Time(Identity* identity);
    // Results of queries still running are dropped.
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // Returns at once. With either function empty nothing is sent. Failures:
    // the service's status and body, -1 for the transport, -2 for an answer
    // that is not JSON or holds no numeric "time".
    void get(const SuccessFunction& onSuccess, const FailureFunction& onFailure);

private:
    class Impl;
    std::shared_ptr<Impl> m_impl;
};

// The "time" member of a time answer; throws svc::Exception with code -2 for
// a text that is not JSON (the reader's message) or has no numeric "time".
int64_t readTimeAnswer(const std::string& body);

}
