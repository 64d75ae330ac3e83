/*
 * Lets ServiceRequest build the request for the identity, then replaces its URL with the
 * application's. The path follows a slash already, so it should not begin with one.
 */
#include "Client/core/AppRequest.h"

#include "Client/core/IdentityBase.h"

namespace svc {

AppRequest::AppRequest(const std::string& serviceName, const std::string& version, const std::string& path)
    : ServiceRequest(serviceName, version, path)
{
}

Request AppRequest::createRequest(IdentityBase& identity) const
{
    Request request = ServiceRequest::createRequest(identity);
    request.setUrl(identity.getServerUrl() + "/" + getServiceName() + "/" + getVersion() + "/apps/" +
                   identity.getClientId() + "/" + getPath());
    return request;
}

}
