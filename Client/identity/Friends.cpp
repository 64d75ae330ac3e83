#include "Client/identity/Friends.h"

#include "Client/identity/SocialPictureAddresses.h"

namespace svc {

namespace friends {
lang::event::Event<void(User::SocialNetwork)> socialNetworkConnected;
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
