/*
 * Appends starts and events, as copies, to one process-wide record that tests read back and clear.
 */
#include "Platform/AppTrackPackages/Tracelet/Tracelet.h"

namespace tracelet
{
const char* const kEnvironmentSandbox = "sandbox";
const char* const kEnvironmentProduction = "production";

namespace
{
struct State
{
    std::vector<Config> launches;
    std::vector<Event> tracked;
};

State& state()
{
    // Never deleted, so calls during static destruction still find it.
    static State* instance = new State();
    return *instance;
}
}  // namespace

void Event::SetRevenue(double amount, const std::string& currencyCode)
{
    hasRevenue = true;
    revenue = amount;
    currency = currencyCode;
}

void AppDidLaunch(const Config& config) { state().launches.push_back(config); }

void TrackEvent(const Event& event) { state().tracked.push_back(event); }

namespace control
{
// Empties the same object in place: references from the getters stay valid but then show empty
// lists.
void Reset() { state() = State(); }
const std::vector<Config>& GetLaunches() { return state().launches; }
const std::vector<Event>& GetTrackedEvents() { return state().tracked; }
}  // namespace control
}  // namespace tracelet
