#include "Client/identity/IdentityLevel1.h"

#include "Client/core/Cloud.h"

namespace svc {

IdentityLevel1::IdentityLevel1(const std::string& serverUrl, const std::string& clientId,
                               const std::string& clientVersion, const std::string& clientSecret,
                               const std::string& distributionChannel)
    : m_serverUrl(serverUrl),
      m_clientId(clientId),
      m_clientSecret(clientSecret),
      m_clientVersion(clientVersion),
      m_distributionChannel(distributionChannel.empty() ? Cloud::getDefaultDistributionChannel() : distributionChannel)
{
}

IdentityLevel1::~IdentityLevel1() = default;

std::string IdentityLevel1::getServerUrl()
{
    return m_serverUrl;
}

std::string IdentityLevel1::getDistributionChannel()
{
    return m_distributionChannel;
}

std::string IdentityLevel1::getClientId()
{
    return m_clientId;
}

}
