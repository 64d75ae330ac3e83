/*
 * Fixes the service name and version, so callers give only the path.
 */
#include "Client/leaderboard/LeaderboardRequest.h"

namespace svc {

LeaderboardRequest::LeaderboardRequest(const std::string& path) : ServiceRequest("leaderboard", "1.0", path) {}

}
