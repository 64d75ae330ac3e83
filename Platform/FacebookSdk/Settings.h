#pragma once
// The library's settings: the application identifier (the bundle's
// "FacebookAppID" unless a test sets one) and the library's version text
// ("3.14.1" unless a test sets another or none). Main thread.

#include <optional>
#include <string>

namespace facebooksdk
{
class Settings
{
public:
    // Empty when none is configured.
    static std::string GetDefaultAppID();
    static void SetDefaultAppID(std::optional<std::string> appID);
    static std::optional<std::string> GetSdkVersion();
    static void SetSdkVersion(std::optional<std::string> version);
    // "FacebookSdk/<version>".
    static std::string GetUserAgent();
    static void Reset();
};
}  // namespace facebooksdk
