#pragma once
// A request of the identity service: service "identity", version "2.0", or
// "3.0" for the paths "gwid/login", "guest/upgrade", "profile/own" and
// "refresh" in any case. The path is sent as given.

#include <string>

#include "Client/core/ServiceRequest.h"

namespace svc {

class IdentityRequest : public ServiceRequest
{
public:
    explicit IdentityRequest(const std::string& path);
};

}
