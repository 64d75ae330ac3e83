#pragma once
// A request of the storage service ("storage", "1.0") at a path.

#include "Client/core/ServiceRequest.h"

namespace svc {

class StorageRequest : public ServiceRequest
{
public:
    explicit StorageRequest(const std::string& path);
};

}
