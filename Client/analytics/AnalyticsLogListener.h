#pragma once
// Captures every analytics event the program logs through the framework:
// each gets the template event's parameters it does not have itself and goes
// into the queue. Called on whatever thread logs; the template is guarded.

#include <mutex>

#include "Quillon/source/lang/Analytics.h"

namespace svc {
namespace analytics {

class EventQueue;
class SessionManager;

class AnalyticsLogListener : public lang::analytics::Listener
{
public:
    // Neither is owned; both outlive the listener.
    AnalyticsLogListener(SessionManager* sessionManager, EventQueue* queue);
    ~AnalyticsLogListener() override;

    void onEvent(const lang::analytics::Event& event) override;
    // Only the event's parameters are used.
    void setTemplateEvent(const lang::analytics::Event& event) override;

private:
    std::mutex m_templateMutex;
    lang::analytics::Event m_templateEvent;
    SessionManager* m_sessionManager;
    EventQueue* m_queue;
};

}
}
