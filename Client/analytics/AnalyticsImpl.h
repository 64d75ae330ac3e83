#pragma once
// The analytics service's play sessions, over its session manager: the
// session number kept in the registry, and the application's suspend and
// resume, which stop and start the capture.

#include <cstdint>

#include "Client/analytics/Analytics.h"
#include "Client/analytics/SessionManager.h"
#include "Quillon/source/lang/EventLink.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class Analytics::Impl : public analytics::SessionManager
{
public:
    static const char* const SessionKey;  // "Analytics::Impl.session_id"
    static const int64_t NewSessionAfterMillis = 10000;

    explicit Impl(IdentityBase* identity);
    ~Impl() override;

    // The stored number + 1, when one is stored, and "session_started".
    void startNewSession();
    void persistSessionId();
    void onSuspend();
    void onResume();

    int32_t getSessionNumber() const { return m_sessionNumber; }
    bool isInBackground() const { return m_inBackground; }

private:
    int32_t m_sessionNumber;
    int64_t m_backgroundDeadline;
    bool m_inBackground;
    lang::Ptr<lang::event::Link> m_suspendLink;
    lang::Ptr<lang::event::Link> m_resumeLink;
};

}
