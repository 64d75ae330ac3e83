#pragma once
// The friends service: attaches the player's users on social networks to the
// signed-in account, checks that such a link still matches the network the
// device is logged in to, detaches it, and fetches the account's friends (the
// accounts linked to the player through those networks). Operations are
// called on the thread that pumps the event queue, where every callback
// runs; answers of the social service are brought there first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/User.h"
#include "Quillon/source/lang/Event.h"

namespace svc {

class Identity;
class IdentityLevel2;

namespace friends {
// Posted once for every social network connected to the account.
extern lang::event::Event<void(User::SocialNetwork)> socialNetworkConnected;
class FriendsImpl;
}

class Friends
{
public:
    enum class ConnectError : int32_t
    {
        InvalidSocialNetwork = 1,
        ConnectInProgress = 2,
        ConnectFailed = 3,
    };

    enum class IsConnectedError : int32_t
    {
        InvalidSocialNetwork = 1,
        NotConnectedToAccount = 2,
        NotLoggedIn = 3,
        DifferentUser = 4,
    };

    enum class GetFriendsError : int32_t
    {
        RequestFailed = 1,
        ServiceError = 2,
    };

    using Profile = User::SocialNetworkProfile;
    using IsConnectedResult = std::function<void(User::SocialNetwork, const Profile& account, const Profile& social)>;
    using IsConnectedFailure =
        std::function<void(User::SocialNetwork, const Profile& account, const Profile& social, IsConnectedError)>;
    using Connected = std::function<void(User::SocialNetwork, const Profile& social)>;
    using ConnectFailure = std::function<void(User::SocialNetwork, ConnectError)>;
    using Disconnected = std::function<void(User::SocialNetwork)>;
    using FriendsResult = std::function<void(const std::vector<User>&)>;
    using FriendsFailure = std::function<void(GetFriendsError)>;

    // Throws svc::Exception "VantorFriendsImpl::VantorFriendsImpl: Invalid
    // 'identity' argument." for null.
    Friends(Identity* identity, const std::vector<User::SocialNetwork>& networks);
    // Results not yet delivered are dropped.
    virtual ~Friends();
    Friends(const Friends&) = delete;
    Friends& operator=(const Friends&) = delete;

    // True once every configured network had its first check after a login.
    virtual bool isReady();
    virtual void isConnected(User::SocialNetwork network, const IsConnectedResult& onResult,
                             const IsConnectedFailure& onError);
    virtual void connect(User::SocialNetwork network, const Connected& onConnected, const ConnectFailure& onError);
    virtual void disconnect(User::SocialNetwork network, const Disconnected& onDisconnected,
                            const Disconnected& onError);
    virtual void getFriends(const FriendsResult& onSuccess, const FriendsFailure& onError);
    virtual std::vector<User::SocialNetwork> getSocialNetworks();
    virtual IdentityLevel2* getIdentity();

    // Facebook: the graph base, the id, "/picture?type=normal"; Weibo: the
    // avatar host, the id, "/180/0/1"; "" for other networks. The id is
    // appended as it is.
    static std::string getAvatarUrl(User::SocialNetwork network, const std::string& id);

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
