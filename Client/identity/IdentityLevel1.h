#pragma once
// The device-level identity's client configuration: server URL, client id and
// version, the client secret (key material of the login signature, never
// sent) and the distribution channel ("Apple" when none is given).

#include <string>

#include "Client/core/IdentityBase.h"
#include "Quillon/source/lang/Mutex.h"

namespace svc {

class IdentityLevel1 : public IdentityBase
{
public:
    IdentityLevel1(const std::string& serverUrl, const std::string& clientId, const std::string& clientVersion,
                   const std::string& clientSecret, const std::string& distributionChannel);
    ~IdentityLevel1() override;

    std::string getServerUrl() override;
    std::string getDistributionChannel() override;
    std::string getClientId() override;

protected:
    const std::string m_serverUrl;
    const std::string m_clientId;
    const std::string m_clientSecret;
    const std::string m_clientVersion;
    const std::string m_distributionChannel;
    lang::Mutex m_mutex;
};

}
