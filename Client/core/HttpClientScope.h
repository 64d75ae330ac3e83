#pragma once
// What a service operation sends through, on its worker thread: it builds the
// request at the identity's server, adds the access-token and segments lines,
// sends it, sends it once more with renewed tokens after a 401 (logins
// excepted, see ServiceRequest), and throws
// svc::Exception(body, status) for any final status outside 200 to 299.
// Scopes hold nothing but the process-wide client.

#include "Client/core/IdentityBase.h"
#include "Client/core/Request.h"
#include "Quillon/source/net/HttpResponse.h"

namespace svc {

class HttpClient;
class ServiceRequest;

class HttpClientScope
{
public:
    HttpClientScope();
    ~HttpClientScope();

    // GET.
    net::HttpResponse sendRequestWithRetry(IdentityBase& identity, const ServiceRequest& request,
                                           IdentityBase::AccessTokenRetrievalMode mode);
    // POST; both values of the flag send the same request.
    net::HttpResponse sendRequest(IdentityBase& identity, const ServiceRequest& request,
                                  IdentityBase::AccessTokenRetrievalMode mode, bool flag);
    // DELETE.
    net::HttpResponse sendDeleteRequest(IdentityBase& identity, const ServiceRequest& request,
                                        IdentityBase::AccessTokenRetrievalMode mode);

private:
    template <class Send>
    net::HttpResponse sendWithRetry(IdentityBase& identity, const ServiceRequest& request,
                                    IdentityBase::AccessTokenRetrievalMode mode, Send send);

    HttpClient& m_client;
};

// A copy with "X-Access-Token: " + the identity's access token (renewed first
// when needed) and "Tamber-Sgs: " + its segments, also when they are empty.
Request addAuthorizationHeaders(IdentityBase& identity, const Request& request,
                                IdentityBase::AccessTokenRetrievalMode mode);

// Throws svc::Exception(body, status) unless 200 <= status <= 299.
void throwIfHttpError(const net::HttpResponse& response);

}
