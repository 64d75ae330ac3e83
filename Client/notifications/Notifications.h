#pragma once
// Registers the device's push message token with the push service for the
// service id "channel", removes that registration, and reads the service part
// of a received notification's JSON payload. Each registration or removal runs
// on a thread of its own; results arrive on the pumping thread, and none
// after the object is destroyed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace svc {

class Identity;
class IdentityBase;

class Notifications
{
public:
    using Success = std::function<void()>;
    using Failure = std::function<void(int32_t code, const std::string& message)>;

    // A null identity throws svc::Exception "Notifications: Identity is null." (code -1).
    Notifications(Identity* identity, const std::string& messageToken);
    Notifications(IdentityBase* identity, const std::string& messageToken);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // Either callback may be empty: the request is sent all the same.
    void registerDevice(const Success& onSuccess, const Failure& onFailure);
    void unregisterDevice(const Success& onSuccess, const Failure& onFailure);
    std::string getMessageToken() const;

    // The payload's "service" "id"; "" when there is none or the text cannot be read.
    static std::string serviceIdFromRemoteNotification(const std::string& payload);
    // ("service" "id", "service" "content"), each "" when not found.
    static std::pair<std::string, std::string> serviceInfoFromRemoteNotification(const std::string& payload);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
