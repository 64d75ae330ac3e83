#include "Client/identity/Friends.h"

#include "Client/core/Exception.h"
#include "Client/identity/FriendsImpl.h"
#include "Client/identity/Identity.h"
#include "Client/identity/SocialPictureAddresses.h"
#include "Client/social/SocialDirector.h"

namespace svc {

namespace friends {
lang::event::Event<void(User::SocialNetwork)> socialNetworkConnected;
}

Friends::Friends(Identity* identity, const std::vector<User::SocialNetwork>& networks)
{
    if (identity == nullptr)
        throw Exception("VantorFriendsImpl::VantorFriendsImpl: Invalid 'identity' argument.");
    m_impl = std::make_unique<Impl>(identity->getIdentityLevel2(), getSocialDirector(), networks);
}

Friends::~Friends() = default;

bool Friends::isReady()
{
    return m_impl->isReady();
}

void Friends::isConnected(User::SocialNetwork network, const IsConnectedResult& onResult,
                          const IsConnectedFailure& onError)
{
    m_impl->isConnected(network, onResult, onError);
}

void Friends::connect(User::SocialNetwork network, const Connected& onConnected, const ConnectFailure& onError)
{
    m_impl->connect(network, onConnected, onError);
}

void Friends::disconnect(User::SocialNetwork network, const Disconnected& onDisconnected, const Disconnected& onError)
{
    m_impl->disconnect(network, onDisconnected, onError);
}

void Friends::getFriends(const FriendsResult& onSuccess, const FriendsFailure& onError)
{
    m_impl->getFriends(onSuccess, onError);
}

std::vector<User::SocialNetwork> Friends::getSocialNetworks()
{
    return m_impl->getSocialNetworks();
}

IdentityLevel2* Friends::getIdentity()
{
    return m_impl->getIdentity();
}

std::string Friends::getAvatarUrl(User::SocialNetwork network, const std::string& id)
{
    switch (network)
    {
    case User::Facebook: return std::string(FacebookPictureBase) + id + "/picture?type=normal";
    case User::Weibo: return std::string(WeiboAvatarBase) + id + "/180/0/1";
    default: return "";
    }
}

}
