#include "Client/analytics/AnalyticsImpl.h"

#include <limits>

#include "Client/core/Cloud.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/StringUtil.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {

namespace {

// The stored number, when it is a whole number that has a successor.
bool storedSessionNumber(const util::JSON& registry, int32_t& number)
{
    if (!registry.hasNumber(Analytics::Impl::SessionKey))
        return false;
    const util::JSON& stored = registry.at(Analytics::Impl::SessionKey);
    const int64_t value = stored.getLong();
    if (stored.getDouble() != static_cast<double>(value) || value < std::numeric_limits<int32_t>::min() ||
        value >= std::numeric_limits<int32_t>::max())
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

}

const char* const Analytics::Impl::SessionKey = "Analytics::Impl.session_id";

Analytics::Impl::Impl(IdentityBase* identity)
    : SessionManager(identity), m_sessionNumber(0), m_backgroundDeadline(0), m_inBackground(false)
{
    start();
    startNewSession();
    lang::analytics::log("App Comes Foreground", {});
    m_suspendLink = lang::event::listen(Cloud::pauseEvent, [this]() { onSuspend(); });
    m_resumeLink = lang::event::listen(Cloud::resumeEvent, [this]() { onResume(); });
}

Analytics::Impl::~Impl()
{
    m_resumeLink = nullptr;
    m_suspendLink = nullptr;
}

void Analytics::Impl::startNewSession()
{
    {
        util::RegistryAccessor access;
        int32_t stored = 0;
        // Anything but a whole number under the key counts as none stored.
        if (storedSessionNumber(util::RegistryAccessor::getRegistry(), stored))
            m_sessionNumber = stored + 1;
    }
    lang::analytics::log("session_started", {{"session_id", lang::toString(m_sessionNumber)}});
}

void Analytics::Impl::persistSessionId()
{
    util::RegistryAccessor access;
    util::RegistryAccessor::getRegistry()[SessionKey] = m_sessionNumber;
}

void Analytics::Impl::onSuspend()
{
    persistSessionId();
    lang::analytics::log("App Goes Background", {});
    stop();
    m_backgroundDeadline = lang::getMonotonicMillis() + NewSessionAfterMillis;
    m_inBackground = true;
}

void Analytics::Impl::onResume()
{
    if (!m_inBackground)
        return;
    start();
    lang::analytics::log("App Comes Foreground", {});
    if (lang::getMonotonicMillis() >= m_backgroundDeadline)
    {
        m_inBackground = false;
        startNewSession();
    }
}

}
