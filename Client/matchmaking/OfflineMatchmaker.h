#pragma once
// Keeps the player's matchmaking attributes on the matchmaking service and
// asks it for other players by a named match. Requests run one at a time, in
// call order, on a worker of the instance; results arrive on the pumping
// thread through the callbacks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Client/core/Variant.h"

namespace svc {

class IdentityBase;

class OfflineMatchmaker
{
public:
    enum ResultCode : int32_t
    {
        Success = 0,
        NetworkError = 1,
        Failure = 2,
    };

    using AttributesCallback = std::function<void(ResultCode, const VariantMap&)>;
    using ResultCallback = std::function<void(ResultCode)>;
    using MatchCallback = std::function<void(ResultCode, const std::vector<std::string>&)>;

    // The account identity; null throws svc::Exception "OfflineMatchmaker: Identity is null.".
    explicit OfflineMatchmaker(IdentityBase* identity);
    // Never waits; nothing is reported afterwards.
    virtual ~OfflineMatchmaker();
    OfflineMatchmaker(const OfflineMatchmaker&) = delete;
    OfflineMatchmaker& operator=(const OfflineMatchmaker&) = delete;

    void getAttributes(const AttributesCallback& callback);
    // An empty map sends nothing and reports Success.
    void setAttributes(const VariantMap& attributes, const ResultCallback& callback);
    // A negative amount is sent as 0.
    void matchUsers(const std::string& matchName, const VariantMap& arguments, const MatchCallback& callback,
                    int amount = 20);

    class Impl;

private:
    Impl* m_impl;
};

}
