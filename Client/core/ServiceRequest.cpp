/*
 * Collects the parts of a service call in a prototype request and stamps out a separate request
 * from it for each createRequest call. The token-bound body is not part of that copy: the sender
 * applies it through addTokenBoundBody once it knows the access token.
 */
#include "Client/core/ServiceRequest.h"

#include "Client/core/IdentityBase.h"

namespace svc {

ServiceRequest::ServiceRequest(const std::string& serviceName, const std::string& version, const std::string& path)
    : m_serviceName(serviceName), m_version(version), m_path(path), m_timeout(-1), m_request("URL_NOT_SET")
{
}

ServiceRequest::~ServiceRequest() = default;

void ServiceRequest::addParameter(const Request::Parameter& parameter)
{
    m_request.addParameter(parameter);
}

void ServiceRequest::addHeader(const std::string& line)
{
    m_request.addHeader(line);
}

void ServiceRequest::setBody(const Body& body)
{
    m_request.setBody(body);
}

void ServiceRequest::setTokenBoundBody(const TokenBoundBody& body)
{
    // Replaces any earlier function; an empty one turns the token-bound body off.
    m_tokenBoundBody = body;
}

void ServiceRequest::addTokenBoundBody(Request& request, const std::string& accessToken) const
{
    if (m_tokenBoundBody)
        m_tokenBoundBody(request, accessToken);
}

void ServiceRequest::setLogin()
{
    m_login = true;
}

void ServiceRequest::setVersion(const std::string& version)
{
    m_version = version;
}

void ServiceRequest::setTimeout(int32_t milliseconds)
{
    m_timeout = milliseconds;
}

Request ServiceRequest::createRequest(IdentityBase& identity) const
{
    // Works on a copy, so the prototype stays unchanged and can serve a retry.
    Request request(m_request);
    request.setUrl(identity.getServerUrl() + "/" + m_serviceName + "/" + m_version + "/" + m_path);
    // Any negative value counts as unset, while an explicit 0 is copied.
    if (m_timeout >= 0)
        request.setTimeout(m_timeout);
    return request;
}

}
