/*
 * Serves the library's settings from the shared fake state, so ScriptedFacebook::Reset restores
 * them as well.
 */
#include "Platform/FacebookSdk/Settings.h"

#include <variant>

#include "Platform/FacebookSdk/FakeState.h"
#include "Platform/UIKit/Bundle.h"

namespace facebooksdk
{
std::string Settings::GetDefaultAppID()
{
    // A set identifier wins even when empty; setting nullopt returns to the bundle's value.
    if (TheFakeState().appID)
        return *TheFakeState().appID;
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue("FacebookAppID");
    // A value that is not a string counts as none.
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : "";
}

void Settings::SetDefaultAppID(std::optional<std::string> appID) { TheFakeState().appID = std::move(appID); }

std::optional<std::string> Settings::GetSdkVersion() { return TheFakeState().version; }

void Settings::SetSdkVersion(std::optional<std::string> version) { TheFakeState().version = std::move(version); }

std::string Settings::GetUserAgent() { return "FacebookSdk/" + GetSdkVersion().value_or("unknown"); }

// Touches only the two settings; session, scripts and records stay.
void Settings::Reset()
{
    TheFakeState().appID.reset();
    TheFakeState().version = std::string("3.14.1");
}
}  // namespace facebooksdk
