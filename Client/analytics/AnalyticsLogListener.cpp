#include "Client/analytics/AnalyticsLogListener.h"

#include "Client/analytics/EventQueue.h"

namespace svc {
namespace analytics {

AnalyticsLogListener::AnalyticsLogListener(SessionManager* sessionManager, EventQueue* queue)
    : m_templateEvent{0, "", {}}, m_sessionManager(sessionManager), m_queue(queue)
{
}

AnalyticsLogListener::~AnalyticsLogListener() = default;

void AnalyticsLogListener::onEvent(const lang::analytics::Event& event)
{
    lang::analytics::Event captured = event;
    {
        std::lock_guard<std::mutex> lock(m_templateMutex);
        captured.parameters.insert(m_templateEvent.parameters.begin(), m_templateEvent.parameters.end());
    }
    m_queue->push(captured);
}

void AnalyticsLogListener::setTemplateEvent(const lang::analytics::Event& event)
{
    std::lock_guard<std::mutex> lock(m_templateMutex);
    m_templateEvent = event;
}

}
}
