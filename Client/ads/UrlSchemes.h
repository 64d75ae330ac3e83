#pragma once

#include <string>

namespace svc {
namespace ads {

// True for an http or https URL (the scheme in any case); ad data names
// creatives and tracking URLs, which are fetched only over the web.
bool isWebUrl(const std::string& url);

}
}
