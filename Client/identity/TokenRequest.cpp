#include "Client/identity/TokenRequest.h"

#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/core/Tokens.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/IdentityRequest.h"

namespace svc {

Tokens* requestTokens(IdentityBase& identity, const std::string& path, const FormParams& fields)
{
    IdentityRequest request(path);
    request.setBody(FormDataBody(fields));
    request.setLogin();
    const net::HttpResponse response = HttpClientScope().sendRequest(identity, request, IdentityBase::OwnTokenOnly, false);
    return new Tokens(parseAccessResponse(response.body));
}

}
