/*
 * Passes each social operation to the service registered under the network's name in the shared
 * manager. Requests go through sendRequest, which fails at once if there is no such service and
 * otherwise converts the service's answer to the caller's type before the callback runs. Login,
 * logout and the state queries look the service up themselves. Parameters and event links belong
 * to one Social object, while the registered services are shared between objects.
 */
#include "Client/social/Social.h"

#include "Client/core/Cloud.h"
#include "Client/social/BaseSocialService.h"
#include "Client/social/SocialServiceManager.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/SocialServiceResults.h"
#include "Client/social/SocialServiceUtils.h"
#include "Client/social/SocialLog.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

// Indexed by the Service value, so the order must match the enum: KAKAOTALK is 6 and finds
// "KakaoTalk". Slot 0 stands for NONE. ServiceCount includes that slot and must grow with the
// table.
const char* const ServiceNames[] = {"", "Facebook", "Weibo", "Twitter", "Others", "Platform", "KakaoTalk"};
const int32_t ServiceCount = 7;

SocialServiceManager& manager()
{
    return SocialServiceManager::sharedInstance();
}

std::shared_ptr<BaseSocialService> serviceFor(Social::Service service)
{
    // Null means there is no service to use; each caller tests for it.
    return manager().sharedServiceForName(Social::getServiceName(service));
}

// The answer of a network that has no registered service.
template <class Answer>
Answer unavailable(Social::Service service)
{
    Answer answer;
    answer.result = Social::Response::FAILURE;
    // Going to the name and back turns values outside the enum into NONE: 3 gives "Twitter" and
    // then TWITTER, while 9 gives "" and then NONE.
    answer.service = Social::getServiceByName(Social::getServiceName(service));
    return answer;
}

// Sends the request to the network's service and turns its answer into a
// value of the callback's type, which `fill` completes from the answer.
template <class Answer, class Callback, class Fill>
void sendRequest(Social::Service service, const std::shared_ptr<SocialServiceRequest>& request,
                 const Callback& callback, Fill fill)
{
    const std::shared_ptr<BaseSocialService> target = serviceFor(service);
    if (target == nullptr)
    {
        if (callback)
            callback(unavailable<Answer>(service));
        return;
    }
    // The answer may come after this function has returned, when the caller's reference may be
    // dead, so the lambda keeps its own copy. An empty callback does not stop the request; only
    // its answer is dropped.
    const Callback held = callback;
    target->startRequest(request, [held, fill](const SocialServiceResponsePtr& response) {
        if (!held)
            return;
        Answer answer;
        SocialServiceUtils::convertSocialServiceResponse(response.get(), &answer);
        // fill needs a real response, so a null one skips it, but the callback still gets an
        // answer. The general conversion comes first, so fill can override what it set.
        if (response != nullptr)
            fill(*response, answer);
        held(answer);
    });
}

// App requests and invites answered with a result that says it was cancelled.
void markCancelled(const SocialServiceResponse& response, Social::Response& answer)
{
    // The cast gives null for a missing result or one of another type, and an unset canceled flag
    // counts as false. In those cases the outcome from the general conversion stands.
    const auto* result = dynamic_cast<const SocialAppRequestResult*>(response.result.get());
    if (result != nullptr && result->canceled.value_or(false))
        answer.result = Social::Response::CANCELLED;
}

}

std::string Social::getServiceName(Service service)
{
    const int32_t value = static_cast<int32_t>(service);
    // The range test keeps the index inside the table: -1, 0 and 7 all give "".
    return value >= 1 && value < ServiceCount ? ServiceNames[value] : "";
}

Social::Service Social::getServiceByName(const std::string& name)
{
    // Starts at 1, since slot 0 names no network.
    for (int32_t value = 1; value < ServiceCount; ++value)
        if (name == ServiceNames[value])
            return static_cast<Service>(value);
    return NONE;
}

std::string Social::User::toString() const
{
    std::string text = "userId: " + userId + ", userName: " + userName + ", name: " + name +
                       ", profileImageURL: " + profileImageURL;
    if (!customParams.empty())
        text += ", customParams: " + util::toJSON(customParams).toString(false);
    return text;
}

std::string Social::Response::toString() const
{
    // The derived types write only their own fields and do not call this, so the result and the
    // return code appear in none of these texts.
    return "";
}

std::string Social::SharingResponse::toString() const
{
    return "sharedPostId: " + sharedPostId;
}

std::string Social::GetUserProfileResponse::toString() const
{
    // Four stars whatever the token's length, so the text shows that there is a token but not how
    // long it is.
    const std::string token = accessToken.empty() ? "" : "****";
    return user.toString() + ", accessToken: " + token + ", appId: " + appId;
}

std::string Social::GetFriendsResponse::toString() const
{
    std::string text = "friends: ";
    for (const User& user : friends)
    {
        // Each friend is closed with a brace and a space. With no friends and no next page, the
        // whole text is "friends: . Next page: ".
        text += '{';
        text += user.toString();
        text += "} ";
    }
    return text + ". Next page: " + nextPage;
}

// State of one Social object. The two event handlers capture nothing and go to the shared manager,
// so they do not depend on the object's address. The links are kept here for as long as the object
// lives.
class Social::Impl
{
public:
    Impl()
    {
        links.push_back(lang::event::listen(Cloud::resumeEvent, []() { manager().onActivate(true); }));
        links.push_back(lang::event::listen(Cloud::pauseEvent, []() { manager().onActivate(false); }));
    }

    SocialNetworkParameters parameters;
    std::vector<lang::Ptr<lang::event::Link>> links;
};

Social::Social() : m_impl(new Impl()) {}

Social::~Social()
{
    // The raw pointer has this one owner; copying is deleted in the class, so it is freed once.
    delete m_impl;
}

void Social::configure(const std::vector<Service>& services)
{
    manager().configure(services);
}

uint64_t Social::getNumOfServices()
{
    return manager().getNumOfServices();
}

std::vector<Social::Service> Social::getServices()
{
    std::vector<Service> services;
    for (const std::string& name : manager().getServiceNames())
        services.push_back(getServiceByName(name));
    return services;
}

void Social::login(Service service, const LoginCallback& callback)
{
    const std::shared_ptr<BaseSocialService> target = serviceFor(service);
    if (target == nullptr)
    {
        lang::log::write(kSocialLogTag, lang::log::Error, "Service: '%s' appears to be invalid or unavailable",
                         getServiceName(service).c_str());
        if (callback)
            callback(false, "");
        return;
    }
    const LoginCallback held = callback;
    // Uses the parameters as they stand now, so they must be set before the login. Success means
    // that no error came back; the account text is passed on in either case.
    target->loginWithParams(m_impl->parameters,
                            [held](const std::string& account, const std::optional<SocialError>& error) {
                                if (held)
                                    held(!error.has_value(), account);
                            });
}

// Does nothing for a network without a service.
void Social::logout(Service service)
{
    if (const std::shared_ptr<BaseSocialService> target = serviceFor(service))
        target->logout();
}

bool Social::isLoggedIn(Service service)
{
    const std::shared_ptr<BaseSocialService> target = serviceFor(service);
    // False both for a network that is not registered and for one that is logged out, so a caller
    // cannot tell the two apart here.
    return target != nullptr && target->isLoggedIn();
}

void Social::unregister(Service service)
{
    if (const std::shared_ptr<BaseSocialService> target = serviceFor(service))
        target->unregister();
}

void Social::share(const SharingRequest& request, Service service, const SharingCallback& callback)
{
    sendRequest<SharingResponse>(service, SocialServiceUtils::convertSharingRequest(request), callback,
                                 [](const SocialServiceResponse& response, SharingResponse& answer) {
                                     // An answer without a result, or with one of another type,
                                     // reaches the converter as null. The profile and friends
                                     // requests below work the same way.
                                     SocialServiceUtils::convertSocialSharingResult(
                                         dynamic_cast<const SocialSharingResult*>(response.result.get()), &answer);
                                 });
}

void Social::getUserProfile(Service service, const GetUserProfileCallback& callback)
{
    sendRequest<GetUserProfileResponse>(
        service, std::make_shared<SocialGetUserProfileRequest>(), callback,
        [](const SocialServiceResponse& response, GetUserProfileResponse& answer) {
            SocialServiceUtils::convertSocialUserProfile(dynamic_cast<const SocialUserProfile*>(response.result.get()),
                                                         &answer);
        });
}

void Social::getFriends(const GetFriendsRequest& request, Service service, const GetFriendsCallback& callback)
{
    sendRequest<GetFriendsResponse>(service, SocialServiceUtils::convertGetFriendsRequest(request), callback,
                                    [](const SocialServiceResponse& response, GetFriendsResponse& answer) {
                                        SocialServiceUtils::convertSocialGetFriendsResult(
                                            dynamic_cast<const SocialGetFriendsResult*>(response.result.get()),
                                            &answer);
                                    });
}

void Social::sendAppRequest(const AppRequest& request, Service service, const ResponseCallback& callback)
{
    // The answer has no fields of its own, so markCancelled serves as the fill step and only
    // corrects the outcome. Invites share it.
    sendRequest<Response>(service, SocialServiceUtils::convertAppRequest(request), callback, &markCancelled);
}

void Social::sendAppInviteRequest(const AppInviteRequest& request, Service service, const ResponseCallback& callback)
{
    sendRequest<Response>(service, SocialServiceUtils::convertAppInviteRequest(request), callback, &markCancelled);
}

bool Social::onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string& sourceApplication)
{
    return manager().onOpenUrl(url, appLinkData, sourceApplication);
}

void Social::onActivate(bool active)
{
    // The same manager call that the resume and pause handlers in Impl make.
    manager().onActivate(active);
}

Social::SocialNetworkParameters Social::getSocialNetworkParameters()
{
    // Returns a copy: changing it has no effect until it is passed to setSocialNetworkParameters.
    return m_impl->parameters;
}

void Social::setSocialNetworkParameters(const SocialNetworkParameters& parameters)
{
    // Replaces the whole map and merges nothing: after setting keys a and b, setting only c leaves
    // just c.
    m_impl->parameters = parameters;
}

void Social::loginCallback(const LoginCallback*, bool, const std::string&) {}
void Social::responseCallback(const ResponseCallback*, const Response&) {}
void Social::voidCallback(const VoidCallback*) {}
void Social::getFriendsCallback(const GetFriendsCallback*, const GetFriendsResponse&) {}
void Social::sharingCallback(const SharingCallback*, const SharingResponse&) {}
void Social::sharingResponsesCallback(const SharingResponsesCallback*, const std::vector<SharingResponse>&) {}
void Social::getUserProfileCallback(const GetUserProfileCallback*, const GetUserProfileResponse&) {}

void Social::setClientSecret(Service service, const std::string& clientSecret)
{
    // The secret goes to the manager class and not into m_impl, so no Social object is needed. The
    // manager takes the secret first and the name second; both are strings, so the compiler would
    // not notice a swap.
    SocialServiceManager::setClientSecret(clientSecret, getServiceName(service));
}

}
