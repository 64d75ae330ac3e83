#include "Client/core/HttpClientScope.h"

#include "Client/core/Exception.h"
#include "Client/core/HttpClient.h"
#include "Client/core/ServiceRequest.h"

namespace svc {

namespace {

const int32_t Unauthorized = 401;

Request withToken(IdentityBase& identity, const Request& request, const std::string& token)
{
    Request authorised(request);
    authorised.addHeader("X-Access-Token: " + token);
    authorised.addHeader("Tamber-Sgs: " + identity.getSegment());
    return authorised;
}

// The header lines and any token-bound body, both for one token.
Request authorise(IdentityBase& identity, const ServiceRequest& request, const Request& unauthorised,
                  IdentityBase::AccessTokenRetrievalMode mode)
{
    const std::string token = identity.obtainAccessToken(mode);
    Request authorised = withToken(identity, unauthorised, token);
    request.addTokenBoundBody(authorised, token);
    return authorised;
}

}

HttpClientScope::HttpClientScope() : m_client(HttpClient::instance()) {}

HttpClientScope::~HttpClientScope() = default;

template <class Send>
net::HttpResponse HttpClientScope::sendWithRetry(IdentityBase& identity, const ServiceRequest& request,
                                                 IdentityBase::AccessTokenRetrievalMode mode, Send send)
{
    const Request unauthorised = request.createRequest(identity);
    net::HttpResponse response = send(authorise(identity, request, unauthorised, mode));
    if (response.statusCode == Unauthorized && !request.isLogin())
    {
        identity.resetAccessToken();
        identity.renewTokens();
        response = send(authorise(identity, request, unauthorised, mode));
    }
    throwIfHttpError(response);
    return response;
}

net::HttpResponse HttpClientScope::sendRequestWithRetry(IdentityBase& identity, const ServiceRequest& request,
                                                        IdentityBase::AccessTokenRetrievalMode mode)
{
    return sendWithRetry(identity, request, mode, [this](const Request& authorised) {
        return m_client.get(authorised, HttpClient::ProgressFunction(), HttpClient::DataFunction());
    });
}

net::HttpResponse HttpClientScope::sendRequest(IdentityBase& identity, const ServiceRequest& request,
                                               IdentityBase::AccessTokenRetrievalMode mode, bool flag)
{
    return sendWithRetry(identity, request, mode,
                         [this, flag](const Request& authorised) { return m_client.post(authorised, flag); });
}

net::HttpResponse HttpClientScope::sendDeleteRequest(IdentityBase& identity, const ServiceRequest& request,
                                                     IdentityBase::AccessTokenRetrievalMode mode)
{
    return sendWithRetry(identity, request, mode,
                         [this](const Request& authorised) { return m_client.remove(authorised); });
}

Request addAuthorizationHeaders(IdentityBase& identity, const Request& request,
                                IdentityBase::AccessTokenRetrievalMode mode)
{
    return withToken(identity, request, identity.obtainAccessToken(mode));
}

void throwIfHttpError(const net::HttpResponse& response)
{
    if (response.statusCode < 200 || response.statusCode > 299)
        throw Exception(response.body, response.statusCode);
}

}
