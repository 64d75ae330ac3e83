#include "Client/identity/SocialNetworkLoginProvider.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

void report(const SocialNetworkLoginProvider::Result& callback, bool success, const Tokens& tokens)
{
    if (callback)
        callback(success, tokens);
}

// The provider name of a social service (not of an account network).
std::string providerNameForService(Social::Service service)
{
    return providerNameForNetwork(networkForSocialService(service));
}

}

class SocialNetworkLoginProvider::Impl
{
public:
    Impl(IdentityLevel2* identity, Social* social) : identity(identity), social(social) {}

    void login(int32_t loginMethod, const Result& callback)
    {
        const Social::Service service = socialServiceForLoginMethod(loginMethod);
        social->configure({service});
        const lang::Ptr<IdentityLevel2> held(identity);
        Social* network = social;
        auto onProfile = [held, callback](const Social::GetUserProfileResponse& answer) {
            onGetUserProfile(held, answer, callback);
        };
        if (social->isLoggedIn(service))
        {
            social->getUserProfile(service, onProfile);
            return;
        }
        social->login(service, [network, service, onProfile, callback](bool success, const std::string&) {
            if (success)
                network->getUserProfile(service, onProfile);
            else
                report(callback, false, Tokens());
        });
    }

    static util::JSON createExternalAuthRequest(const Social::GetUserProfileResponse& answer)
    {
        util::JSON body;
        body["provider"] = providerNameForService(answer.service);
        util::JSON attributes = util::JSON::Members();
        if (!answer.accessToken.empty())
            attributes["accessToken"] = answer.accessToken;
        if (!answer.user.userId.empty())
            attributes["userId"] = answer.user.userId;
        if (!answer.appId.empty())
            attributes["clientId"] = answer.appId;
        body["externalAttributes"] = attributes;
        return body;
    }

private:
    static void onGetUserProfile(const lang::Ptr<IdentityLevel2>& identity, const Social::GetUserProfileResponse& answer,
                                 const Result& callback)
    {
        if (answer.result != Social::Response::SUCCESS)
        {
            report(callback, false, Tokens());
            return;
        }
        const Social::GetUserProfileResponse copy = answer;
        lang::Thread worker(lang::Functor([identity, copy, callback]() { loginWithUserProfile(identity, copy, callback); }),
                            false);
    }

    static void loginWithUserProfile(const lang::Ptr<IdentityLevel2>& identity,
                                     const Social::GetUserProfileResponse& answer, const Result& callback)
    {
        Tokens tokens;
        try
        {
            IdentityRequest request("external/auth");
            request.setBody(JsonBody(createExternalAuthRequest(answer)));
            request.setLogin();
            const net::HttpResponse response =
                HttpClientScope().sendRequest(*identity, request, IdentityBase::OwnTokenOnly, false);
            tokens = parseAccessResponse(response.body);
        }
        catch (const Exception&)
        {
            report(callback, false, Tokens());
            return;
        }
        report(callback, true, tokens);
    }

    IdentityLevel2* identity;
    Social* social;
};

SocialNetworkLoginProvider::SocialNetworkLoginProvider(IdentityLevel2* identity, Social* social)
    : m_impl(std::make_shared<Impl>(identity, social))
{
}

SocialNetworkLoginProvider::~SocialNetworkLoginProvider() = default;

void SocialNetworkLoginProvider::login(int32_t loginMethod, const Result& callback)
{
    m_impl->login(loginMethod, callback);
}

}
