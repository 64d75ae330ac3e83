#pragma once
// The services one service manager made, in creation order, and the listener that destroys them.
// While the manager lives, a service whose last holder lets go is destroyed, except the manager's
// own three (identity, analytics, network time): the manager holds them itself and the others are
// made over its identity. When the manager goes, it lets go of its own three and the keeper stays
// behind for as long as any of its services does: a service no one holds is destroyed at once,
// one still held at its last release, and the identity last, once nothing made over it is left.
// So no service, nor any thread of its, outlives both its manager and its last holder.
// Used on the thread of script-level code.
#include <memory>
#include <vector>

#include "Bindings/native/Service.h"

namespace svc {

class ServiceAnalytics;
class ServiceIdentity;
class ServiceNetworkTime;

class ServiceKeeper final : public ServiceListener, public std::enable_shared_from_this<ServiceKeeper> {
public:
    static std::shared_ptr<ServiceKeeper> create();
    ~ServiceKeeper();
    ServiceKeeper(const ServiceKeeper&) = delete;
    ServiceKeeper& operator=(const ServiceKeeper&) = delete;

    // What a new service is made with: a weak reference to this keeper.
    std::weak_ptr<ServiceListener> listener() { return weak_from_this(); }
    // Lists a service this keeper's manager just made.
    void add(Service* service);
    // Lists the manager's own three and holds each once for the manager.
    void keepOwn(ServiceIdentity* identity, ServiceAnalytics* analytics, ServiceNetworkTime* networkTime);

    ServiceIdentity* getIdentity() const { return m_identity; }
    ServiceAnalytics* getAnalytics() const { return m_analytics; }
    ServiceNetworkTime* getNetworkTime() const { return m_networkTime; }
    const std::vector<Service*>& getServices() const { return m_services; }

    // The manager is gone: its holds end, and what no one holds is destroyed.
    void managerGone();

    void onServiceReleased(Service* service) override;

    // The binding shutdown is about to destroy every service: each keeper forgets its own, and
    // those whose manager is gone end.
    static void forgetAll();

private:
    ServiceKeeper() = default;
    bool isOwn(const Service* service) const;
    void destroy(Service* service);
    // Destroys the services no one holds, the newest first; the identity only when it is the last.
    void destroyUnheld();
    // A keeper whose manager is gone and whose services are all gone ends.
    void endWhenEmpty();

    std::vector<Service*> m_services;
    ServiceIdentity* m_identity = nullptr;
    ServiceAnalytics* m_analytics = nullptr;
    ServiceNetworkTime* m_networkTime = nullptr;
    bool m_managerGone = false;
    // Set while the manager's holds end.
    bool m_busy = false;
};

}  // namespace svc
