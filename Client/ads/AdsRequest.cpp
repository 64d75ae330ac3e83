/*
 * Sets up a request for the given path and limits its answer to 1048576 bytes.
 */
#include "Client/ads/AdsRequest.h"

namespace svc {
namespace ads {

AdsRequest::AdsRequest(const std::string& path) : ServiceRequest("ads", "1.0", path)
{
    setBodyLimit(kAnswerBytes);
}

}
}
