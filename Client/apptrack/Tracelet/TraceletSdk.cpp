/*
 * Turns the adapter's calls into calls of the Tracelet package. The class registers itself with a
 * factory, so that it can be found and made by name; load then launches the package, and event and
 * sale each build a package event and track it. The adapter holds no state of its own between
 * calls.
 */
#include "Client/apptrack/Tracelet/TraceletSdk.h"

#include <memory>

#include "Client/apptrack/Tracelet/DecimalAmount.h"
#include "Platform/AppTrackPackages/Tracelet/Tracelet.h"
#include "Quillon/source/lang/Log.h"

namespace svc {

void TraceletSdk::registerClass()
{
    classregistry::registerClass("TraceletSdk", []() { return std::make_shared<TraceletSdk>(); },
                                 {AppTrackSdkInterfaceProtocol});
}

void TraceletSdk::unregisterClass()
{
    classregistry::unregisterClass("TraceletSdk");
}

void TraceletSdk::load(const std::string& appId, const std::string&, bool debugMode)
{
    tracelet::Config config;
    config.appToken = appId;
    // Debug mode selects the sandbox together with verbose logging; otherwise it is production
    // with warnings only.
    config.environment = debugMode ? tracelet::kEnvironmentSandbox : tracelet::kEnvironmentProduction;
    config.logLevel = debugMode ? tracelet::LogLevelVerbose : tracelet::LogLevelWarn;
    tracelet::AppDidLaunch(config);
}

void TraceletSdk::event(const std::string& token)
{
    tracelet::Event tracked;
    tracked.token = token;
    tracelet::TrackEvent(tracked);
}

void TraceletSdk::sale(const std::string& token, const std::string& amount, const std::string& currency)
{
    // The amount is read before an event is built, so a text such as 1,5 tracks nothing, not even
    // an event without revenue.
    const std::optional<double> revenue = readDecimalAmount(amount);
    if (!revenue)
    {
        lang::log::write("AppTrack/TraceletSdk", lang::log::Error, "Sale not reported: the amount is not a number");
        return;
    }
    tracelet::Event tracked;
    tracked.token = token;
    tracked.SetRevenue(*revenue, currency);
    tracelet::TrackEvent(tracked);
}

}
