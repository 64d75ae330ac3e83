#pragma once
// A request of the "ads" service, version "1.0", on one of its paths ("ad",
// "track/image", "track/link", "track/video", "gameList", "track/download").
// Its answers are small JSON documents, which are read whole: a body past
// kAnswerBytes fails the request before it is held.

#include <cstdint>
#include <string>

#include "Client/core/ServiceRequest.h"

namespace svc {
namespace ads {

class AdsRequest : public ServiceRequest
{
public:
    static constexpr uint64_t kAnswerBytes = uint64_t(1) << 20;

    explicit AdsRequest(const std::string& path);
};

}
}
