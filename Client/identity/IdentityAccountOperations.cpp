// The account operations of the identity: unregister, nickname check and
// profile search, each on a worker of its own.

#include "Client/identity/IdentityImpl.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/DetachedWorker.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/SocialNetworkConversions.h"
#include "Client/identity/UserProfileRequest.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/lang/Thread.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace identity {

namespace {

// 2 for 401 and 403, 3 for 412, else 5.
int32_t identityErrorCode(int32_t status)
{
    if (status == 401 || status == 403)
        return 2;
    if (status == 412)
        return 3;
    return 5;
}

}

void IdentityImpl::unregister(const Success& onSuccess, const Failure& onFailure)
{
    IdentityImpl* self = this;
    // Runs on the pumping thread, posted by the worker.
    const Success successStep = [self, onSuccess]() {
        const User::SocialNetwork network = self->getUser().getSocialNetworkProfile().socialNetwork;
        if (network != User::SocialNetworkNone && self->m_social != nullptr)
            self->m_social->unregister(socialServiceForNetwork(network));
        self->logout();
        if (onSuccess)
            onSuccess();
    };
    const lang::Ptr<IdentityImpl> held(this);
    startDetachedWorker([held, successStep, onFailure]() { held->unregisterRequest(successStep, onFailure); });
}

void IdentityImpl::unregisterRequest(const Success& successStep, const Failure& onFailure)
{
    try
    {
        HttpClientScope scope;
        const User::SocialNetwork network = getUser().getSocialNetworkProfile().socialNetwork;
        if (network != User::SocialNetworkNone)
        {
            const FormParams form = {{"provider", providerNameForNetwork(network)}};
            IdentityRequest remove("external/remove");
            remove.setBody(FormDataBody(form));
            scope.sendRequest(*this, remove, OwnTokenOnly, false);
            IdentityRequest disconnect("external/disconnect");
            disconnect.setBody(FormDataBody(form));
            scope.sendRequest(*this, disconnect, OwnTokenOnly, false);
        }
        post(successStep);
    }
    catch (const Exception& e)
    {
        const int32_t code = identityErrorCode(e.getErrorCode());
        const std::string message = e.what();
        if (onFailure)
            post([onFailure, code, message]() { onFailure(code, message); });
    }
}

void IdentityImpl::validateNickname(const std::string& nickname, bool checkUnique,
                                    const std::function<void(bool, const std::string&)>& onSuccess,
                                    const std::function<void(const std::string&)>& onFailure)
{
    const lang::Ptr<IdentityImpl> held(this);
    startDetachedWorker([held, nickname, checkUnique, onSuccess, onFailure]() {
        std::string failure;
        try
        {
            IdentityRequest request("profile/nickname/validate");
            request.setBody(FormDataBody({{"nickname", nickname}, {"checkUnique", checkUnique ? "true" : "false"}}));
            const net::HttpResponse response = HttpClientScope().sendRequest(*held, request, OwnTokenOnly, false);
            if (response.statusCode != 200)
                throw Exception(response.body, response.statusCode);
            util::JSON answer;
            answer.parse(response.body);
            const bool isValid = answer.hasBool("isValid") && answer.getBool("isValid");
            const std::string message = answer.hasString("validationMsg") ? answer.getString("validationMsg") : "";
            if (onSuccess)
                held->post([onSuccess, isValid, message]() { onSuccess(isValid, message); });
            return;
        }
        catch (const Exception& e)
        {
            failure = e.what();
        }
        catch (const lang::Exception& e)
        {
            failure = e.what();
        }
        if (onFailure)
            held->post([onFailure, failure]() { onFailure(failure); });
    });
}

void IdentityImpl::getUserProfiles(const std::vector<std::string>& publicAccountIds,
                                   const std::function<void(const std::vector<User>&)>& onSuccess,
                                   const Failure& onFailure)
{
    const lang::Ptr<IdentityImpl> held(this);
    startDetachedWorker([held, publicAccountIds, onSuccess, onFailure]() {
        try
        {
            const std::vector<User> users = UserProfileRequest(held.get()).search(publicAccountIds);
            if (onSuccess)
                held->post([onSuccess, users]() { onSuccess(users); });
        }
        catch (const Exception& e)
        {
            const int32_t code = e.getErrorCode();
            const std::string message = e.what();
            if (onFailure)
                held->post([onFailure, code, message]() { onFailure(code, message); });
        }
    });
}

}
}
