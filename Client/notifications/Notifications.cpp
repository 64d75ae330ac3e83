#include "Client/notifications/Notifications.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/IdentityBase.h"
#include "Client/core/PostCallback.h"
#include "Client/core/ValueText.h"
#include "Client/identity/Identity.h"
#include "Client/notifications/NotificationRequest.h"
#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const UnreadablePayload = "Can't parse the JSON layload of a remote notification";

IdentityBase* identityBaseOf(Identity* identity)
{
    return identity == nullptr ? nullptr : identity->getIdentityBase();
}

}

class Notifications::Impl
{
public:
    Impl(IdentityBase* identity, const std::string& token)
        : identity(identity), messageToken(token), alive(std::make_shared<bool>(true))
    {
    }
    ~Impl()
    {
        // A result posted after this still finds the flag down; both run on the pumping thread.
        *alive = false;
        removeCallbackOwner(this);
    }

    // The job holds its own references: it may outlive this object, whose
    // callbacks are dropped by then.
    void start(const std::string& path, const Success& onSuccess, const Failure& onFailure)
    {
        const void* owner = this;
        lang::Ptr<IdentityBase> account = identity;
        const std::string token = messageToken;
        const std::shared_ptr<bool> living = alive;
        lang::Ptr<lang::Thread> thread(new lang::Thread(
            lang::Functor([owner, living, account, token, path, onSuccess, onFailure]() {
                try
                {
                    NotificationRequest request(path);
                    if (path == "register")
                        request.setBody(FormDataBody(
                            {{"messageToken", token}, {"utcOffset", getUtcOffset()}, {"serviceIds", "channel"}}));
                    HttpClientScope().sendRequest(*account, request, IdentityBase::OwnTokenOnly, false);
                    if (onSuccess)
                        postCallback(owner, [living, onSuccess]() {
                            if (*living)
                                onSuccess();
                        });
                }
                catch (const Exception& e)
                {
                    const int32_t code = e.getErrorCode();
                    const std::string message = e.what();
                    if (onFailure)
                        postCallback(owner, [living, onFailure, code, message]() {
                            if (*living)
                                onFailure(code, message);
                        });
                }
            }),
            false));
    }

    lang::Ptr<IdentityBase> identity;
    const std::string messageToken;
    std::shared_ptr<bool> alive;
};

Notifications::Notifications(Identity* identity, const std::string& messageToken)
    : Notifications(identityBaseOf(identity), messageToken)
{
}

Notifications::Notifications(IdentityBase* identity, const std::string& messageToken)
{
    if (identity == nullptr)
        throw Exception("Notifications: Identity is null.", -1);
    m_impl = std::make_unique<Impl>(identity, messageToken);
}

Notifications::~Notifications() = default;

void Notifications::registerDevice(const Success& onSuccess, const Failure& onFailure)
{
    m_impl->start("register", onSuccess, onFailure);
}

void Notifications::unregisterDevice(const Success& onSuccess, const Failure& onFailure)
{
    m_impl->start("unregister", onSuccess, onFailure);
}

std::string Notifications::getMessageToken() const
{
    return m_impl->messageToken;
}

std::string Notifications::serviceIdFromRemoteNotification(const std::string& payload)
{
    try
    {
        util::JSON root;
        root.parse(payload);
        if (!root.hasObject("service"))
            return "";
        const util::JSON& service = root.at("service");
        return service.hasKey("id") ? service.getString("id") : std::string();
    }
    catch (const std::exception&)
    {
        lang::log::write("Notifications", lang::log::Error, "%s", UnreadablePayload);
        return "";
    }
}

std::pair<std::string, std::string> Notifications::serviceInfoFromRemoteNotification(const std::string& payload)
{
    std::pair<std::string, std::string> info;
    if (payload.empty())
        return info;
    try
    {
        util::JSON root;
        root.parse(payload);
        if (!root.hasObject("service"))
            return info;
        const util::JSON& service = root.at("service");
        if (service.hasKey("id"))
            info.first = service.getString("id");
        if (service.hasKey("content"))
            info.second = service.getString("content");
    }
    catch (const std::exception&)
    {
        lang::log::write("Notifications", lang::log::Error, "%s", UnreadablePayload);
    }
    return info;
}

}
