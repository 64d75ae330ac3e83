#include "Bindings/native/ServiceKeeper.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "Bindings/generated/native/ServiceAnalytics.h"
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/native/ServiceNetworkTime.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

namespace {

std::mutex& keepersMutex() {
    static std::mutex s_Mutex;
    return s_Mutex;
}
// Every keeper alive, for the binding shutdown.
std::set<ServiceKeeper*>& keepers() {
    static std::set<ServiceKeeper*> s_Keepers;
    return s_Keepers;
}
// The keepers whose manager is gone: nothing else holds them while their services live.
std::vector<std::shared_ptr<ServiceKeeper>>& leftBehind() {
    static std::vector<std::shared_ptr<ServiceKeeper>> s_LeftBehind;
    return s_LeftBehind;
}

}  // namespace

std::shared_ptr<ServiceKeeper> ServiceKeeper::create() {
    std::shared_ptr<ServiceKeeper> keeper(new ServiceKeeper());
    std::lock_guard<std::mutex> lock(keepersMutex());
    keepers().insert(keeper.get());
    return keeper;
}

ServiceKeeper::~ServiceKeeper() {
    std::lock_guard<std::mutex> lock(keepersMutex());
    keepers().erase(this);
}

void ServiceKeeper::add(Service* service) { m_services.push_back(service); }

void ServiceKeeper::keepOwn(ServiceIdentity* identity, ServiceAnalytics* analytics, ServiceNetworkTime* networkTime) {
    m_identity = identity;
    m_analytics = analytics;
    m_networkTime = networkTime;
    for (Service* own : {static_cast<Service*>(identity), static_cast<Service*>(analytics), static_cast<Service*>(networkTime)}) {
        add(own);
        own->retain();
    }
}

bool ServiceKeeper::isOwn(const Service* service) const {
    return service == m_identity || service == m_analytics || service == m_networkTime;
}

void ServiceKeeper::destroy(Service* service) {
    m_services.erase(std::find(m_services.begin(), m_services.end(), service));
    if (service == m_identity) m_identity = nullptr;
    if (service == m_analytics) m_analytics = nullptr;
    if (service == m_networkTime) m_networkTime = nullptr;
    delete service;
}

void ServiceKeeper::destroyUnheld() {
    // One at a time from the newest: a destructor may release another service of this keeper.
    while (true) {
        auto unheld = std::find_if(m_services.rbegin(), m_services.rend(), [this](const Service* service) {
            return service->getHolderCount() == 0 && (service != m_identity || m_services.size() == 1);
        });
        if (unheld == m_services.rend()) return;
        destroy(*unheld);
    }
}

void ServiceKeeper::managerGone() {
    m_managerGone = true;
    // No release destroys anything before all three holds have ended.
    m_busy = true;
    for (Service* own : {static_cast<Service*>(m_networkTime), static_cast<Service*>(m_analytics), static_cast<Service*>(m_identity)})
        if (own != nullptr) own->release();
    m_busy = false;
    destroyUnheld();
    endWhenEmpty();
}

void ServiceKeeper::endWhenEmpty() {
    std::shared_ptr<ServiceKeeper> self = shared_from_this();
    std::lock_guard<std::mutex> lock(keepersMutex());
    std::vector<std::shared_ptr<ServiceKeeper>>& behind = leftBehind();
    auto listed = std::find(behind.begin(), behind.end(), self);
    if (!m_services.empty()) {
        if (listed == behind.end()) behind.push_back(self);
    } else if (listed != behind.end()) {
        // The caller's reference keeps this keeper until it returns.
        behind.erase(listed);
    }
}

void ServiceKeeper::onServiceReleased(Service* service) {
    if (m_busy) return;
    if (std::find(m_services.begin(), m_services.end(), service) == m_services.end()) return;
    if (m_managerGone) {
        destroyUnheld();
        endWhenEmpty();
        return;
    }
    if (isOwn(service)) {
        lang::log::write("Bindings", lang::log::Warning,
                         "%s was released by all its holders but stays: the manager keeps its own services",
                         service->getName().c_str());
        return;
    }
    destroy(service);
}

void ServiceKeeper::forgetAll() {
    std::vector<std::shared_ptr<ServiceKeeper>> ending;
    {
        std::lock_guard<std::mutex> lock(keepersMutex());
        for (ServiceKeeper* keeper : keepers()) {
            keeper->m_services.clear();
            keeper->m_identity = nullptr;
            keeper->m_analytics = nullptr;
            keeper->m_networkTime = nullptr;
        }
        ending.swap(leftBehind());
    }
    // They end here, outside the lock that their destructors take.
}

}  // namespace svc
