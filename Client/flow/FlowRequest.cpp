#include "Client/flow/FlowRequest.h"

namespace svc {

FlowRequest::FlowRequest(const std::string& path) : ServiceRequest("flowrouter", "1.0", path) {}

}
