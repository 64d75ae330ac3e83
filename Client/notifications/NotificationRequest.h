#pragma once
// A request of the push service: "push", version "1.0", the given path.

#include "Client/core/ServiceRequest.h"

namespace svc {

class NotificationRequest : public ServiceRequest
{
public:
    explicit NotificationRequest(const std::string& path) : ServiceRequest("push", "1.0", path) {}
};

}
