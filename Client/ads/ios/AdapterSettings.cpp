/*
 * Both lookups share one search: settingText builds on findSetting, so its callers can't tell an
 * absent key from one stored as an empty text.
 */
#include "Client/ads/ios/AdapterSettings.h"

namespace svc {
namespace ads {

std::optional<std::string> findSetting(const AdsSdkSettings& settings, const std::string& key)
{
    const auto found = settings.find(key);
    if (found == settings.end())
        return std::nullopt;
    return found->second;
}

std::string settingText(const AdsSdkSettings& settings, const std::string& key)
{
    return findSetting(settings, key).value_or(std::string());
}

}
}
