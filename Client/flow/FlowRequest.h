#pragma once
// A request of the flow router's HTTP service ("flowrouter", version "1.0").

#include <string>

#include "Client/core/ServiceRequest.h"

namespace svc {

class FlowRequest : public ServiceRequest
{
public:
    explicit FlowRequest(const std::string& path);
};

}
