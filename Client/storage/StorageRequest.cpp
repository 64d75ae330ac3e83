#include "Client/storage/StorageRequest.h"

namespace svc {

StorageRequest::StorageRequest(const std::string& path) : ServiceRequest("storage", "1.0", path) {}

}
