#pragma once
// The messaging service's own parts: the context its work items share, its
// one-worker dispatcher and its subscription to the result event.

#include <functional>
#include <memory>

#include "Client/core/TaskDispatcher.h"
#include "Client/messaging/MessagingContext.h"

namespace svc {

class Messaging::Impl
{
public:
    Impl(IdentityLevel2* identity, const std::string& serviceName);
    ~Impl();

    using Work = std::function<void(const MessagingContext&)>;
    // Runs the work on the worker thread, after the items queued before it.
    void queue(const Work& work);
    // A failed argument check: onFailure(InvalidParameters), posted.
    void refuse(const Failure& onFailure) const;

    std::shared_ptr<const MessagingContext> context;

private:
    lang::Ptr<TaskDispatcher> m_dispatcher;
    lang::Ptr<lang::event::Link> m_listener;
};

}
