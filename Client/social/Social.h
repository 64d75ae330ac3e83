#pragma once
// The social network services of the platform: logging in to a network,
// reading the player's profile and friends there, and passing opened URLs to
// the networks. This system has no social networks: the stand-in is never
// logged in, its logins answer false and its profile and friends answers
// carry a result other than SUCCESS. Subclasses (the bindings, test fakes)
// replace the operations. Callbacks may run on another thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace svc {

class Social
{
public:
    enum Service : int32_t
    {
        NONE = 0,
        FACEBOOK = 1,
        WEIBO = 2,
        TWITTER = 3,
        OTHERS = 4,
        PLATFORM = 5,
        KAKAOTALK = 6,
    };

    // "Facebook", "Weibo", "Twitter", "Others", "Platform", "KakaoTalk" for 1
    // to 6; "" for any other value.
    static std::string getServiceName(Service service);
    // Exact, case-sensitive; NONE for any other text.
    static Service getServiceByName(const std::string& name);

    struct User
    {
        virtual ~User() = default;
        virtual std::string toString() const;

        std::string userId;
        std::string userName;
        std::string name;
        std::string profileImageURL;
        std::map<std::string, std::string> customParams;
    };

    struct Response
    {
        enum Result : int32_t
        {
            CANCELLED = 0,
            SUCCESS = 1,
            FAILURE = 2,
        };

        virtual ~Response() = default;
        virtual std::string toString() const;

        Result result = CANCELLED;
        Service service = NONE;
        int32_t socialNetworkReturnCode = -32767;
        std::string socialNetworkMessage;
    };

    struct GetUserProfileResponse : Response
    {
        std::string toString() const override;

        User user;
        std::string accessToken;
        std::string appId;
    };

    struct GetFriendsRequest
    {
        int32_t friendsType = 0;  // 0 identifiers only, 1 with names
        std::string pagination;
    };

    struct GetFriendsResponse : Response
    {
        std::string toString() const override;

        std::vector<User> friends;
        std::string nextPage;
    };

    struct AppLinkData
    {
        int32_t type = 0;
        std::string url;
    };

    using LoginCallback = std::function<void(bool success, const std::string& account)>;
    using GetUserProfileCallback = std::function<void(const GetUserProfileResponse&)>;
    using GetFriendsCallback = std::function<void(const GetFriendsResponse&)>;

    Social();
    virtual ~Social();

    virtual void configure(const std::vector<Service>& services);
    virtual void login(Service service, const LoginCallback& callback);
    virtual void logout(Service service);
    virtual bool isLoggedIn(Service service);
    virtual void unregister(Service service);
    virtual void getUserProfile(Service service, const GetUserProfileCallback& callback);
    virtual void getFriends(const GetFriendsRequest& request, Service service, const GetFriendsCallback& callback);
    // True when one of the networks took the URL; it may fill the link data.
    virtual bool onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string& sourceApplication);
};

}
