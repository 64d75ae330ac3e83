#include "Client/identity/SocialNetworkUser.h"

#include "Client/identity/SocialNetworkConversions.h"

namespace svc {

SocialNetworkUser::~SocialNetworkUser() = default;

SocialNetworkConnectUser::SocialNetworkConnectUser(User::SocialNetwork network,
                                                   const Social::GetUserProfileResponse& response)
    : m_network(network), m_response(response)
{
}

SocialNetworkUser::Parameters SocialNetworkConnectUser::getParameters() const
{
    Parameters parameters;
    const Parameters all = {{"accessToken", m_response.accessToken},
                            {"clientId", m_response.appId},
                            {"userId", m_response.user.userId},
                            {"name", m_response.user.name},
                            {"avatarUrl", m_response.user.profileImageURL}};
    for (const auto& parameter : all)
        if (!parameter.second.empty())
            parameters.push_back(parameter);
    return parameters;
}

std::string SocialNetworkConnectUser::getProviderName() const
{
    return providerNameForNetwork(m_network);
}

}
