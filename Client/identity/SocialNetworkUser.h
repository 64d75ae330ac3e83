#pragma once
// A user of a social network as the account service is told about it: the
// parameters that attach the network to the account, and the network's
// provider name. SocialNetworkConnectUser is the one kind the friends service
// makes, from the network and the social service's profile answer.

#include <string>
#include <utility>
#include <vector>

#include "Client/identity/User.h"
#include "Client/social/Social.h"

namespace svc {

class SocialNetworkUser
{
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    virtual ~SocialNetworkUser();
    virtual Parameters getParameters() const = 0;
    virtual std::string getProviderName() const = 0;
};

class SocialNetworkConnectUser : public SocialNetworkUser
{
public:
    SocialNetworkConnectUser(User::SocialNetwork network, const Social::GetUserProfileResponse& response);

    // "accessToken", "clientId", "userId", "name", "avatarUrl", each only when not empty.
    Parameters getParameters() const override;
    std::string getProviderName() const override;

private:
    User::SocialNetwork m_network;
    Social::GetUserProfileResponse m_response;
};

}
