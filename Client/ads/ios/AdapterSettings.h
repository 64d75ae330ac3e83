#pragma once
// Reading an ad-network adapter's settings.

#include <optional>
#include <string>

#include "Client/ads/ios/AdsSdkInterface.h"

namespace svc {
namespace ads {

// None when the key is absent.
std::optional<std::string> findSetting(const AdsSdkSettings& settings, const std::string& key);
// The text, or "" when absent.
std::string settingText(const AdsSdkSettings& settings, const std::string& key);

}
}
