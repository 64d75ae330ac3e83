#pragma once
// The log tag of the social layer.

namespace svc {

constexpr const char* kSocialLogTag = "Social";

}
