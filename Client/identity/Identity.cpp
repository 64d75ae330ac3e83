#include "Client/identity/Identity.h"

#include "Client/core/Cloud.h"
#include "Client/core/Configuration.h"
#include "Client/core/Exception.h"
#include "Client/core/PostCallback.h"
#include "Client/identity/IdentityImpl.h"
#include "Client/identity/TamberDeviceIdentity.h"
#include "Client/identity/UserProfile.h"
#include "Client/social/SocialDirector.h"
#include "Quillon/source/lang/Thread.h"

namespace svc {

class Identity::Impl : public identity::IdentityImpl
{
public:
    using IdentityImpl::IdentityImpl;
    ~Impl() override = default;
};

namespace {

TamberDeviceIdentity* makeDevice(const Identity::Params& params)
{
    const std::string channel =
        params.distributionChannel.empty() ? Cloud::getDefaultDistributionChannel() : params.distributionChannel;
    return new TamberDeviceIdentity(params.serverUrl, params.clientId, params.clientVersion, params.clientSecret,
                                    params.locale, channel, params.definition, params.buildId);
}

Identity::ErrorCode errorCodeOf(int32_t status)
{
    if (status == 401 || status == 403)
        return Identity::NotAuthorized;
    if (status == 412)
        return Identity::PreconditionFailed;
    return Identity::LoginFailed;
}

}

Identity::Identity(const Params& params) : m_device(makeDevice(params)), m_self(std::make_shared<Identity*>(this))
{
    m_impl = new Impl(m_device.get(), getSocialDirector());
}

Identity::~Identity()
{
    *m_self = nullptr;
    removeCallbackOwner(this);
    m_impl->revoke();
}

void Identity::login(LoginMethod method, const Success& onSuccess, const Failure& onFailure)
{
    m_impl->login(method, onSuccess, onFailure);
}

void Identity::loginWithUI(LoginView view, const Success& onSuccess, const Failure& onFailure)
{
    m_impl->loginWithUI(view, onSuccess, onFailure);
}

void Identity::logout()
{
    m_impl->logout();
}

void Identity::unregister(const Success& onSuccess, const Failure& onFailure)
{
    m_impl->unregister(onSuccess, onFailure);
}

int32_t Identity::getAccountState()
{
    return m_impl->getAccountState();
}

void Identity::getUserProfiles(const std::vector<std::string>& publicAccountIds,
                               const std::function<void(const std::vector<User>&)>& onSuccess, const Failure& onFailure)
{
    m_impl->getUserProfiles(publicAccountIds, onSuccess, onFailure);
}

void Identity::validateNickname(const std::string& nickname, bool checkUnique,
                                const std::function<void(bool, const std::string&)>& onSuccess,
                                const std::function<void(const std::string&)>& onFailure)
{
    m_impl->validateNickname(nickname, checkUnique, onSuccess, onFailure);
}

bool Identity::isLoggedIn()
{
    return m_impl->isLoggedIn();
}

std::string Identity::getAccessToken()
{
    return m_impl->getAccessToken();
}

std::string Identity::getSegment()
{
    return m_impl->getSegment();
}

std::string Identity::getServerUrl()
{
    return m_impl->getServerUrl();
}

std::string Identity::getDistributionChannel()
{
    return m_impl->getDistributionChannel();
}

UserProfile* Identity::getUserProfile()
{
    return &m_impl->getUser();
}

UserProfile* Identity::getUser()
{
    return getUserProfile();
}

std::string Identity::getPublicAccountId()
{
    return m_impl->getUser().getPublicAccountId();
}

std::string Identity::getNickName()
{
    return m_impl->getUser().getAttribute("nickName");
}

std::string Identity::getAvatarUrl(int32_t size)
{
    return m_impl->getUser().getAvatarUrl(size);
}

std::string Identity::getConfigurationValue(const std::string& key)
{
    return m_impl->getConfiguration().get(key);
}

void Identity::fetchAccessToken(const std::function<void(const std::string&)>& onSuccess,
                                const std::function<void(ErrorCode, const std::string&)>& onFailure)
{
    if (!onSuccess)
        return;
    const lang::Ptr<Impl> impl = m_impl;
    const std::shared_ptr<Identity*> self = m_self;
    const void* owner = this;
    lang::Thread worker(lang::Functor([impl, self, owner, onSuccess, onFailure]() {
                            try
                            {
                                const std::string token = impl->obtainAccessToken(IdentityBase::OwnTokenOnly);
                                postCallback(owner, [self, onSuccess, token]() {
                                    if (*self != nullptr)
                                        onSuccess(token);
                                });
                            }
                            catch (const Exception& e)
                            {
                                if (!onFailure)
                                    return;
                                const ErrorCode code = errorCodeOf(e.getErrorCode());
                                const std::string message = e.what();
                                postCallback(owner, [self, onFailure, code, message]() {
                                    if (*self != nullptr)
                                        onFailure(code, message);
                                });
                            }
                        }),
                        false);
}

IdentityBase* Identity::getIdentityBase()
{
    return m_impl.get();
}

IdentityLevel2* Identity::getIdentityLevel2()
{
    return m_impl.get();
}

IdentityLevel1* Identity::getIdentityLevel1()
{
    return m_device.get();
}

identity::IdentityImpl* Identity::getImpl()
{
    return m_impl.get();
}

}
