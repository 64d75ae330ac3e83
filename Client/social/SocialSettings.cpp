/*
 * Reads typed settings from the main bundle's information dictionary through small helpers that
 * check the stored type, so that a missing or wrongly typed entry becomes a default instead of an
 * exception. Nothing is cached between calls.
 */
#include "Client/social/SocialSettings.h"

#include <optional>
#include <variant>

#include "Platform/UIKit/Bundle.h"

namespace svc {

namespace {

std::optional<uikit::PropertyValue> setting(const char* key)
{
    return uikit::Bundle::Main().GetInfoValue(key);
}

std::string text(const char* key)
{
    const std::optional<uikit::PropertyValue> value = setting(key);
    if (value && std::holds_alternative<std::string>(*value))
        return std::get<std::string>(*value);
    return "";
}

// The root without the slashes that end it, so that paths can follow.
std::string root(const char* key)
{
    std::string address = text(key);
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

}

bool socialServicesEnabled()
{
    const std::optional<uikit::PropertyValue> value = setting("SocialServicesEnabled");
    // The entry must be a real boolean: a string "true" or the integer 1 leaves the services off.
    return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

double socialRequestTimeoutSeconds()
{
    const double fallback = 60.0;
    const std::optional<uikit::PropertyValue> value = setting("SocialRequestTimeout");
    double seconds = fallback;
    // A number may be stored whole or with a fraction, so both types are accepted: 30 gives 30.0
    // and 0.5 stays 0.5, while 0, -5 or the string "30" gives 60.
    if (value && std::holds_alternative<int64_t>(*value))
        seconds = static_cast<double>(std::get<int64_t>(*value));
    else if (value && std::holds_alternative<double>(*value))
        seconds = std::get<double>(*value);
    // NaN fails the test too.
    return seconds > 0.0 ? seconds : fallback;
}

std::string twitterApiRoot()
{
    return root("TwitterAPIRoot");
}

std::string twitterConsumerKey()
{
    return text("TwitterConsumerKey");
}

std::string twitterConsumerSecret()
{
    return text("TwitterConsumerSecret");
}

std::string facebookGraphApiRoot()
{
    return root("FacebookGraphAPIRoot");
}

std::string facebookAppId()
{
    return text("FacebookAppID");
}

}
