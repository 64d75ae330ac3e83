#pragma once
// The friends service's implementation. The per-network table is read and
// written only on the thread that pumps the event queue: social answers are
// posted there first, and the connect worker gets its own copy of the user.
// Workers and posted results hold a shared token that the destructor clears,
// so that nothing reaches a destroyed implementation.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/identity/Friends.h"
#include "Client/social/Social.h"
#include "Quillon/source/lang/Ptr.h"

namespace lang {
namespace event {
class Link;
}
}

namespace svc {

class SocialNetworkUser;

namespace friends {

class FriendsImpl
{
public:
    struct SocialNetworkInfo
    {
        std::shared_ptr<const SocialNetworkUser> user;
        int32_t state = 0;  // 0 not connected, 1 connecting, 2 connected
        User::SocialNetworkProfile profile;
        Friends::Connected onConnected;
        Friends::ConnectFailure onConnectError;
    };

    // Throws svc::Exception for a null identity or social service.
    FriendsImpl(IdentityLevel2* identity, Social* social, const std::vector<User::SocialNetwork>& networks);
    virtual ~FriendsImpl();
    FriendsImpl(const FriendsImpl&) = delete;
    FriendsImpl& operator=(const FriendsImpl&) = delete;

    bool isReady() const;
    void isConnected(User::SocialNetwork network, const Friends::IsConnectedResult& onResult,
                     const Friends::IsConnectedFailure& onError);
    void connect(User::SocialNetwork network, const Friends::Connected& onConnected,
                 const Friends::ConnectFailure& onError);
    void disconnect(User::SocialNetwork network, const Friends::Disconnected& onDisconnected,
                    const Friends::Disconnected& onError);
    void getFriends(const Friends::FriendsResult& onSuccess, const Friends::FriendsFailure& onError);
    std::vector<User::SocialNetwork> getSocialNetworks() const { return m_socialNetworks; }
    IdentityLevel2* getIdentity() const;

    // Workers of any friends service still running in the process.
    static size_t runningWorkers();

private:
    using Token = std::shared_ptr<std::atomic<FriendsImpl*>>;

    // Runs the call on the pumping thread while this implementation lives.
    static void onMainThread(const Token& token, const std::function<void(FriendsImpl&)>& call);
    static void startWorker(const std::function<void()>& work);
    void updateSocialNetworks();
    void finishCheck();
    void requestUserProfile(User::SocialNetwork network);
    void onUserProfile(const Social::GetUserProfileResponse& response);
    void onFriendsReceived(const Social::GetFriendsResponse& response);
    void onConnectResult(bool success, User::SocialNetwork network);

    lang::Ptr<IdentityLevel2> m_identity;
    Social* m_social;
    std::vector<User::SocialNetwork> m_socialNetworks;
    int32_t m_pendingChecks;
    std::map<User::SocialNetwork, SocialNetworkInfo> m_table;
    std::vector<lang::Ptr<lang::event::Link>> m_links;
    Token m_token;
};

}

class Friends::Impl : public friends::FriendsImpl
{
public:
    using FriendsImpl::FriendsImpl;
};

}
