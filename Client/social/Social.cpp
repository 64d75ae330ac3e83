#include "Client/social/Social.h"

#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const char* const ServiceNames[] = {"", "Facebook", "Weibo", "Twitter", "Others", "Platform", "KakaoTalk"};
const int32_t ServiceCount = 7;

// An answer of a network that this system does not have.
template <class Answer>
Answer unavailable(Social::Service service)
{
    Answer answer;
    answer.result = Social::Response::FAILURE;
    answer.service = Social::getServiceByName(Social::getServiceName(service));
    return answer;
}

}

std::string Social::getServiceName(Service service)
{
    const int32_t value = static_cast<int32_t>(service);
    return value >= 1 && value < ServiceCount ? ServiceNames[value] : "";
}

Social::Service Social::getServiceByName(const std::string& name)
{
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
    return "";
}

std::string Social::GetUserProfileResponse::toString() const
{
    return user.toString() + ", accessToken: " + accessToken + ", appId: " + appId;
}

std::string Social::GetFriendsResponse::toString() const
{
    std::string text = "friends: ";
    for (const User& user : friends)
    {
        text += '{';
        text += user.toString();
        text += "} ";
    }
    return text + ". Next page: " + nextPage;
}

Social::Social() = default;
Social::~Social() = default;

void Social::configure(const std::vector<Service>&) {}

void Social::login(Service, const LoginCallback& callback)
{
    if (callback)
        callback(false, "");
}

void Social::logout(Service) {}

bool Social::isLoggedIn(Service)
{
    return false;
}

void Social::unregister(Service) {}

void Social::getUserProfile(Service service, const GetUserProfileCallback& callback)
{
    if (callback)
        callback(unavailable<GetUserProfileResponse>(service));
}

void Social::getFriends(const GetFriendsRequest&, Service service, const GetFriendsCallback& callback)
{
    if (callback)
        callback(unavailable<GetFriendsResponse>(service));
}

bool Social::onOpenUrl(const std::string&, AppLinkData*, const std::string&)
{
    return false;
}

}
