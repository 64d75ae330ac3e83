#pragma once
// A request of a service that lives below the application: its URL is the
// identity's server URL, "/", service, "/", version, "/apps/", the identity's
// application (client) id, "/", path.

#include "Client/core/ServiceRequest.h"

namespace svc {

class AppRequest : public ServiceRequest
{
public:
    AppRequest(const std::string& serviceName, const std::string& version, const std::string& path);

    Request createRequest(IdentityBase& identity) const override;
};

}
