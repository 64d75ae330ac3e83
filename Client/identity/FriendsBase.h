#pragma once
// Tells the account service about a social network user: attaches the
// network to the signed-in account, then uploads the user's friend ids on it.
// Blocking; called from worker threads.

#include <string>
#include <vector>

#include "Quillon/source/lang/Ptr.h"

namespace svc {

class IdentityLevel2;
class SocialNetworkUser;

class FriendsBase
{
public:
    explicit FriendsBase(IdentityLevel2* identity);

    // "external/connect" (JSON) for a SocialNetworkConnectUser, "<provider>/upgrade"
    // (form) for another kind; then, with friend ids, "friends" with one
    // "networkId" each and "networkProvider". Throws svc::Exception; a failed
    // connect sends no upload.
    void connect(const SocialNetworkUser* user, const std::vector<std::string>& friendIds);

private:
    lang::Ptr<IdentityLevel2> m_identity;
};

}
