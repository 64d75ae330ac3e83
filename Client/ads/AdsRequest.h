#pragma once
// A request of the "ads" service, version "1.0", on one of its paths ("ad",
// "track/image", "track/link", "track/video", "gameList", "track/download").

#include <string>

#include "Client/core/ServiceRequest.h"

namespace svc {
namespace ads {

class AdsRequest : public ServiceRequest
{
public:
    explicit AdsRequest(const std::string& path);
};

}
}
