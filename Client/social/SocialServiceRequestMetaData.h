#pragma once
// One queued multi-network request: the request, the names of the services it
// goes to and the handler of all their answers, with its progress while it runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/social/SocialServiceResponse.h"

namespace svc {

class SocialServiceRequest;

using SocialServiceResponsesHandler = std::function<void(const std::vector<SocialServiceResponsePtr>&)>;

class SocialServiceRequestMetaData
{
public:
    std::shared_ptr<SocialServiceRequest> request;
    std::vector<std::string> services;
    SocialServiceResponsesHandler handler;

    // While it runs: the answers so far, in arrival order, and which service
    // of `services` has answered (or timed out), so that each counts once.
    size_t outstanding = 0;
    std::vector<SocialServiceResponsePtr> responses;
    std::vector<bool> answered;
};

}
