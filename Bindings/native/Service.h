#pragma once
// The base of every binding service class (svc::ServiceAds and the others, which the generator
// writes from Bindings/declarations): a name, a count of holders and the listener told when the
// count drops to zero, the service manager's keeper that then destroys the service. The listener
// is held weakly: once it is gone, nothing is told and nothing is destroyed.
//
// The count is a plain integer: retain and release run on the thread of script-level code.
#include <cstdint>
#include <memory>
#include <string>

namespace svc {

class Service;

class ServiceListener {
public:
    // The service's holder count has dropped to zero.
    virtual void onServiceReleased(Service* service) = 0;

protected:
    ~ServiceListener() = default;
};

class Service {
public:
    // Keeps the part of the class name after its last ':' ("svc::ServiceAds" is "ServiceAds").
    Service(const std::string& className, const std::weak_ptr<ServiceListener>& listener);
    // Tells the listener nothing.
    virtual ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    void retain();
    // Never below zero; at zero the listener, while it exists, is told (also for a release at zero).
    // The listener may destroy the service: touch nothing of it afterwards.
    void release();

    const std::string& getName() const { return m_Name; }
    int32_t getHolderCount() const { return m_Holders; }

private:
    std::weak_ptr<ServiceListener> m_Listener;
    std::string m_Name;
    int32_t m_Holders = 0;
};

}  // namespace svc
