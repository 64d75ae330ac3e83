#pragma once
// The device identity: logs the installation in to "/identity/2.0/access"
// with the client's credentials, a salted signature and a description of the
// device, and holds the device-level tokens (in memory only) that authorise
// requests before any account exists. Held through lang::Ptr.

#include <string>

#include "Client/core/FormParams.h"
#include "Client/identity/IdentityLevel1.h"

namespace svc {

class TamberDeviceIdentity : public IdentityLevel1
{
public:
    // The order of the identity's parameters; an empty distribution channel
    // becomes "Apple".
    TamberDeviceIdentity(const std::string& serverUrl, const std::string& clientId, const std::string& clientVersion,
                         const std::string& clientSecret, const std::string& locale,
                         const std::string& distributionChannel, const std::string& definition,
                         const std::string& buildId);
    ~TamberDeviceIdentity() override;

    // The device login, holding the token lock throughout. svc::Exception
    // "Login level 1 failure: <status>" (code: the status) for an answer other
    // than 200; the access response's failures; transport failures.
    void renewTokens() override;
    // The form fields of a login, made anew (a new signature) without sending anything.
    FormParams getAccessParameters();

private:
    const std::string m_locale;
    const std::string m_definition;
    const std::string m_buildId;
};

}
