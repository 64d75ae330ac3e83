#pragma once
// The client's face towards the social networks: logging the player in and
// out of a network, sharing posts, reading the player's profile and friends,
// sending app requests and passing the application's activation and opened
// URLs on. It holds no network logic: each operation becomes a request to the
// network's service object in the social service manager, and the service's
// answer comes back as one of the response values below. A network must be
// listed in configure before anything reaches it; unknown or unconfigured
// networks answer with a failure at once, before the operation returns.
//
// Main thread. A callback runs where the network's service completes (the
// main thread for the services of this library), or at once on the failure
// paths. Subclasses (the bindings, test fakes) may replace every operation.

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

    // Handed to every login; each network reads the keys it knows.
    using SocialNetworkParameters = std::map<std::string, std::string>;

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

    struct SharingResponse : Response
    {
        std::string toString() const override;

        std::string sharedPostId;
    };

    struct GetUserProfileResponse : Response
    {
        // The access token is written masked: texts of responses end up in logs.
        std::string toString() const override;

        User user;
        std::string accessToken;
        std::string appId;
    };

    struct GetFriendsRequest
    {
        int32_t friendsType = 0;  // 0 identifiers only, 1 with names
        std::string pagination;   // the nextPage of an earlier answer; empty for the first page
    };

    struct GetFriendsResponse : Response
    {
        std::string toString() const override;

        std::vector<User> friends;
        std::string nextPage;
    };

    struct SharingRequest
    {
        virtual ~SharingRequest() = default;

        int32_t sharingType = 0;  // 0 a post, 1 a video, 2 a score
        std::string title;
        std::string text;
        std::string imageURL;  // absolute URLs as text
        std::string url;
        std::string twitterMention;  // handles named only on that network
        std::string weiboMention;
    };

    struct AppRequest
    {
        int32_t interactionMode = 0;  // the network's own meaning
        std::vector<std::string> userIds;
        std::string title;
        std::string message;
        std::map<std::string, std::string> customParams;
    };

    struct AppInviteRequest
    {
        std::string appLinkUrl;
        std::string previewImageUrl;
    };

    struct AppLinkData
    {
        int32_t type = 0;  // a sharing type
        std::string url;
    };

    using LoginCallback = std::function<void(bool success, const std::string& account)>;
    using ResponseCallback = std::function<void(const Response&)>;
    using VoidCallback = std::function<void()>;
    using SharingCallback = std::function<void(const SharingResponse&)>;
    using SharingResponsesCallback = std::function<void(const std::vector<SharingResponse>&)>;
    using GetUserProfileCallback = std::function<void(const GetUserProfileResponse&)>;
    using GetFriendsCallback = std::function<void(const GetFriendsResponse&)>;

    Social();
    virtual ~Social();
    Social(const Social&) = delete;
    Social& operator=(const Social&) = delete;

    // Registers the listed networks that exist and are available (OTHERS
    // switches on sharing through other applications); registering only adds.
    virtual void configure(const std::vector<Service>& services);
    virtual uint64_t getNumOfServices();
    // One per registered network, in the manager's order.
    virtual std::vector<Service> getServices();
    virtual void login(Service service, const LoginCallback& callback);
    virtual void logout(Service service);
    virtual bool isLoggedIn(Service service);
    virtual void unregister(Service service);
    virtual void share(const SharingRequest& request, Service service, const SharingCallback& callback);
    virtual void getUserProfile(Service service, const GetUserProfileCallback& callback);
    virtual void getFriends(const GetFriendsRequest& request, Service service, const GetFriendsCallback& callback);
    virtual void sendAppRequest(const AppRequest& request, Service service, const ResponseCallback& callback);
    virtual void sendAppInviteRequest(const AppInviteRequest& request, Service service,
                                      const ResponseCallback& callback);
    // True when one of the networks took the URL; it may fill the link data (may be null).
    virtual bool onOpenUrl(const std::string& url, AppLinkData* appLinkData, const std::string& sourceApplication);
    virtual void onActivate(bool active);
    virtual SocialNetworkParameters getSocialNetworkParameters();
    virtual void setSocialNetworkParameters(const SocialNetworkParameters& parameters);

    // Hooks of the binding layer, which binds one to each script-level
    // callback; the pointer stands for that callback. Empty here.
    virtual void loginCallback(const LoginCallback* callback, bool success, const std::string& account);
    virtual void responseCallback(const ResponseCallback* callback, const Response& response);
    virtual void voidCallback(const VoidCallback* callback);
    virtual void getFriendsCallback(const GetFriendsCallback* callback, const GetFriendsResponse& response);
    virtual void sharingCallback(const SharingCallback* callback, const SharingResponse& response);
    virtual void sharingResponsesCallback(const SharingResponsesCallback* callback,
                                          const std::vector<SharingResponse>& responses);
    virtual void getUserProfileCallback(const GetUserProfileCallback* callback,
                                        const GetUserProfileResponse& response);

    static void setClientSecret(Service service, const std::string& clientSecret);

private:
    class Impl;
    Impl* m_impl;
};

}
