#include "Game/Services/ServiceProbe.h"

// Below the proxies: a configuration fetched anew as the probe, and the identity it is fetched for
// (docs/game-and-cloud-client.md).
#include "Bindings/generated/native/ServiceIdentity.h"
#include "Client/core/Configuration.h"
#include "Client/identity/Identity.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ServiceProbe, Game::kGameImage, "", "ServiceProbe")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(m_Waiting);
    MANAGED_FIELD(m_OnAnswer);
    MANAGED_NATIVE_FIELD(m_Configuration);
    MANAGED_NATIVE_FIELD(m_Self);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(IsWaiting);
    MANAGED_METHOD(Drop);
}

namespace Game
{
using managed::Ref;

namespace
{
// Any key: a configuration made anew has none yet, so its fetch asks the service.
const char* const kProbeKey = "device.logLevel";
}  // namespace

Ref<ServiceProbe> ServiceProbe::Start(Ref<Svc::ServiceIdentity> identity, Ref<AnswerHandler> onAnswer)
{
    svc::Identity* native = static_cast<svc::ServiceIdentity*>(Svc::ServiceIdentity::getNativePtr(identity));
    if (native == nullptr)
        return nullptr;
    Ref<ServiceProbe> probe = managed::New<ServiceProbe>();
    probe->m_OnAnswer = std::move(onAnswer);
    probe->m_Waiting = true;
    probe->m_Self = std::make_shared<ServiceProbe*>(probe.Get());
    probe->m_Configuration = std::make_shared<svc::Configuration>(native->getIdentityBase());
    std::weak_ptr<ServiceProbe*> self = probe->m_Self;
    probe->m_Configuration->fetch(
        kProbeKey,
        [self](const std::string&, const std::string&) {
            if (std::shared_ptr<ServiceProbe*> alive = self.lock())
                (*alive)->Answer(true);
        },
        [self](const std::string&) {
            if (std::shared_ptr<ServiceProbe*> alive = self.lock())
                (*alive)->Answer(false);
        });
    return probe;
}

void ServiceProbe::Answer(bool answered)
{
    m_Waiting = false;
    Ref<AnswerHandler> onAnswer = m_OnAnswer;
    m_OnAnswer = nullptr;
    if (onAnswer)
        onAnswer->Invoke(answered);
}

void ServiceProbe::Drop()
{
    m_Waiting = false;
    m_OnAnswer = nullptr;
    // A fetch under way reports nothing once its configuration is gone.
    m_Configuration.reset();
    m_Self.reset();
}
}  // namespace Game
