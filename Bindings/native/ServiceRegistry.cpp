#include "Bindings/native/ServiceRegistry.h"

#include <algorithm>
#include <mutex>

#include "Bindings/native/Service.h"

namespace svc::bind {

namespace {

std::mutex& registryMutex() {
    static std::mutex s_Mutex;
    return s_Mutex;
}

std::vector<Service*>& services() {
    static std::vector<Service*> s_Services;
    return s_Services;
}

}  // namespace

void ServiceRegistry::add(Service* service) {
    std::lock_guard<std::mutex> lock(registryMutex());
    services().push_back(service);
}

void ServiceRegistry::remove(Service* service) {
    std::lock_guard<std::mutex> lock(registryMutex());
    std::vector<Service*>& list = services();
    list.erase(std::remove(list.begin(), list.end(), service), list.end());
}

std::vector<Service*> ServiceRegistry::all() {
    std::lock_guard<std::mutex> lock(registryMutex());
    return services();
}

void ServiceRegistry::destroyAll() {
    // Each destructor takes itself out of the list, so take the newest one at a time.
    while (true) {
        Service* newest = nullptr;
        {
            std::lock_guard<std::mutex> lock(registryMutex());
            if (services().empty()) return;
            newest = services().back();
        }
        delete newest;
    }
}

}  // namespace svc::bind
