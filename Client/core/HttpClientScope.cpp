#include "Client/core/HttpClientScope.h"

#include "Client/core/Exception.h"
#include "Client/core/HttpClient.h"
#include "Client/core/ServiceRequest.h"

namespace svc {

namespace {

const int32_t Unauthorized = 401;

}

HttpClientScope::HttpClientScope() : m_client(HttpClient::instance()) {}

HttpClientScope::~HttpClientScope() = default;

template <class Send>
net::HttpResponse HttpClientScope::sendWithRetry(IdentityBase& identity, const ServiceRequest& request,
                                                 IdentityBase::AccessTokenRetrievalMode mode, Send send)
{
    const Request unauthorised = request.createRequest(identity);
    net::HttpResponse response = send(addAuthorizationHeaders(identity, unauthorised, mode));
    if (response.statusCode == Unauthorized)
    {
        identity.resetAccessToken();
        identity.renewTokens();
        response = send(addAuthorizationHeaders(identity, unauthorised, mode));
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
    Request authorised(request);
    authorised.addHeader("X-Access-Token: " + identity.obtainAccessToken(mode));
    authorised.addHeader("Tamber-Sgs: " + identity.getSegment());
    return authorised;
}

void throwIfHttpError(const net::HttpResponse& response)
{
    if (response.statusCode < 200 || response.statusCode > 299)
        throw Exception(response.body, response.statusCode);
}

}
