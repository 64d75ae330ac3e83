#include "Client/analytics/SessionManager.h"

#include "Client/analytics/AnalyticsLogListener.h"
#include "Client/analytics/EventDispatcher.h"
#include "Client/analytics/EventQueue.h"
#include "Client/core/AdvertisingIdentifier.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/pf/DeviceID.h"

namespace svc {
namespace analytics {

SessionManager::SessionManager(IdentityBase* identity)
    : m_queue(new EventQueue(BatchSize)),
      m_dispatcher(new EventDispatcher(identity, m_queue.get(), ProcessingInterval, MaxStoredBytes)),
      m_listener(new AnalyticsLogListener(this, m_queue.get())), m_started(false)
{
}

SessionManager::~SessionManager()
{
    stop();
    m_listener.reset();
    m_dispatcher = nullptr;
    m_queue = nullptr;
}

void SessionManager::start()
{
    if (m_started)
        return;
    lang::analytics::addListener(m_listener.get());
    m_dispatcher->start();
    m_started = true;
    std::map<std::string, std::string> ids = pf::DeviceID().getPlatformIDs();
    // Not the player's to give away once ad tracking is off: none of them, since each follows the
    // device; without tracking allowed the advertising identifier stays out in any case.
    if (ads::isAdvertisingTrackingLimited())
        ids.clear();
    else if (!ads::isAdvertisingTrackingEnabled())
        ids.erase("IOS_IDFA");
    if (!ids.empty())
        lang::analytics::log("PlatformIDs", ids);
}

void SessionManager::stop()
{
    if (!m_started)
        return;
    lang::analytics::removeListener(m_listener.get());
    m_dispatcher->pause();
    m_started = false;
}

}
}
