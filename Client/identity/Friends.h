#pragma once
// The friends service. For now only the picture addresses of users on social
// networks, which the friend list parser and the profile reader need.

#include <string>

#include "Client/identity/User.h"
#include "Quillon/source/lang/Event.h"

namespace svc {

namespace friends {
// Posted once for every social network connected to the account.
extern lang::event::Event<void(User::SocialNetwork)> socialNetworkConnected;
}

class Friends
{
public:
    // Facebook: the graph base, the id, "/picture?type=normal"; Weibo: the
    // avatar host, the id, "/180/0/1"; "" for other networks. The id is
    // appended as it is.
    static std::string getAvatarUrl(User::SocialNetwork network, const std::string& id);
};

}
