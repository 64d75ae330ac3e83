#include "Client/identity/TamberDeviceIdentity.h"

#include "Client/core/Body.h"
#include "Client/core/DeviceIdentifier.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClient.h"
#include "Client/core/Request.h"
#include "Client/core/ValueText.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/DeviceAccessRequest.h"
#include "Quillon/source/lang/Format.h"
#include "Quillon/source/pf/DeviceInfo.h"

namespace svc {

TamberDeviceIdentity::TamberDeviceIdentity(const std::string& serverUrl, const std::string& clientId,
                                           const std::string& clientVersion, const std::string& clientSecret,
                                           const std::string& locale, const std::string& distributionChannel,
                                           const std::string& definition, const std::string& buildId)
    : IdentityLevel1(serverUrl, clientId, clientVersion, clientSecret, distributionChannel),
      m_locale(locale),
      m_definition(definition),
      m_buildId(buildId)
{
}

TamberDeviceIdentity::~TamberDeviceIdentity() = default;

FormParams TamberDeviceIdentity::getAccessParameters()
{
    pf::DeviceInfo device;
    DeviceAccessRequest request;
    request.serverUrl = m_serverUrl;
    request.clientId = m_clientId;
    request.clientVersion = m_clientVersion;
    request.persistentGuid = getDeviceId();
    request.installationId = getAccountUUID();
    request.deviceType = device.getModel();
    request.osName = device.getOSName();
    request.osVersion = device.getOSVersion();
    request.clientSecret = m_clientSecret;
    request.distributionChannel = m_distributionChannel;
    request.locale = m_locale;
    request.utcOffset = getUtcOffset();
    request.definition = m_definition;
    request.buildId = m_buildId;
    return request.toFormParameters();
}

void TamberDeviceIdentity::renewTokens()
{
    lang::Mutex::Lock lock(getTokenMutex());
    Request request(m_serverUrl + "/identity/2.0/access");
    request.setBody(FormDataBody(getAccessParameters()));
    const net::HttpResponse response = HttpClient::instance().post(request, false);
    if (response.statusCode != 200)
        throw Exception(lang::Format("Login level 1 failure: {0}", response.statusCode).format(), response.statusCode);
    updateTokens(parseAccessResponse(response.body));
}

}
