/*
 * Writes each call down as a short text in one process-wide list, so tests can check both order
 * and arguments.
 */
#include "Platform/AppTrackPackages/Viewtally/Viewtally.h"

namespace viewtally
{
namespace
{
struct State
{
    std::vector<std::string> calls;
    std::string secret;
};

State& state()
{
    // Never deleted, so a foreground report during static destruction still has somewhere to go.
    static State* instance = new State();
    return *instance;
}
}  // namespace

void SetAppContext() { state().calls.push_back("appContext"); }
void SetDebug(bool debug) { state().calls.push_back(debug ? "debug 1" : "debug 0"); }
void SetCustomerC2(const std::string& c2) { state().calls.push_back("c2 " + c2); }

void SetPublisherSecret(const std::string& secret)
{
    // Only the fact of the call joins the list; a later secret replaces the earlier one.
    state().calls.push_back("secret");
    state().secret = secret;
}

void OnEnterForeground() { state().calls.push_back("enter"); }
void OnExitForeground() { state().calls.push_back("leave"); }

namespace control
{
const std::vector<std::string>& GetCalls() { return state().calls; }
const std::string& GetPublisherSecret() { return state().secret; }
void Reset() { state() = State(); }
}  // namespace control
}  // namespace viewtally
