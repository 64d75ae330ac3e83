#pragma once
// A request of the leaderboard service ("leaderboard", "1.0") at a path.

#include "Client/core/ServiceRequest.h"

namespace svc {

class LeaderboardRequest : public ServiceRequest
{
public:
    explicit LeaderboardRequest(const std::string& path);
};

}
