#include "Bindings/native/Service.h"

#include "Bindings/native/ServiceRegistry.h"

namespace svc {

namespace {

std::string afterLastColon(const std::string& text) {
    std::size_t colon = text.find_last_of(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

}  // namespace

Service::Service(const std::string& className, const std::weak_ptr<ServiceListener>& listener)
    : m_Listener(listener), m_Name(afterLastColon(className)) {
    bind::ServiceRegistry::add(this);
}

Service::~Service() { bind::ServiceRegistry::remove(this); }

void Service::retain() { ++m_Holders; }

void Service::release() {
    if (m_Holders > 0) --m_Holders;
    if (m_Holders != 0) return;
    if (std::shared_ptr<ServiceListener> listener = m_Listener.lock()) listener->onServiceReleased(this);
}

}  // namespace svc
