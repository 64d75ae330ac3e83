#pragma once
// ServiceProbe: asks the cloud service whether it answers now, by fetching the session
// configuration anew on a thread of the client's own; the answer comes on the main thread through
// the client's tick. A refused connection is told at once, a silent server after the client's
// time-out. A screen that uses the service asks before it tells what the service shows, so that
// a service gone since the start is told as it is at start.
#include <memory>

#include "Bindings/generated/script/ServiceIdentity.h"
#include "Platform/Managed/Delegate.h"

namespace svc
{
class Configuration;
}

namespace Game
{
class ServiceProbe final : public managed::Object
{
    MANAGED_CLASS(ServiceProbe, managed::Object)
public:
    using AnswerHandler = managed::Delegate<void(bool)>;

    // Null without the client's identity behind the bridge.
    static managed::Ref<ServiceProbe> Start(managed::Ref<Svc::ServiceIdentity> identity, managed::Ref<AnswerHandler> onAnswer);
    bool IsWaiting() const { return m_Waiting; }
    // No answer reaches the handler any more.
    void Drop();

private:
    void Answer(bool answered);

    bool m_Waiting = false;
    managed::Ref<AnswerHandler> m_OnAnswer;
    std::shared_ptr<svc::Configuration> m_Configuration;
    // The fetch's callbacks hold it weakly: an answer after this object is gone finds nothing.
    std::shared_ptr<ServiceProbe*> m_Self;
};
}  // namespace Game
