#pragma once
// The Tracelet attribution package as its callers see it: a configuration
// of the application token and an environment, a log level, one start, and
// events by token with an optional revenue, tracked. Nothing leaves the
// machine: the package writes down what it was given, for tests to read.
// Main thread.

#include <string>
#include <vector>

namespace tracelet
{
extern const char* const kEnvironmentSandbox;
extern const char* const kEnvironmentProduction;

// 1 is the most verbose; 4 shows warnings and worse.
enum LogLevel
{
    LogLevelVerbose = 1,
    LogLevelDebug = 2,
    LogLevelInfo = 3,
    LogLevelWarn = 4,
    LogLevelError = 5,
};

struct Config
{
    std::string appToken;
    std::string environment;
    LogLevel logLevel = LogLevelInfo;
};

struct Event
{
    std::string token;
    bool hasRevenue = false;
    double revenue = 0.0;
    std::string currency;

    void SetRevenue(double amount, const std::string& currencyCode);
};

void AppDidLaunch(const Config& config);
void TrackEvent(const Event& event);

namespace control
{
void Reset();
// Every start, in order.
const std::vector<Config>& GetLaunches();
const std::vector<Event>& GetTrackedEvents();
}  // namespace control
}  // namespace tracelet
