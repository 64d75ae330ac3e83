#pragma once
// SvcGlobals: the cloud client's global functions as the game calls them: its folders, its log
// sink, its request time-out, and its tick, which runs the client's answers that are due on the
// calling (main) thread. The server address the game starts the client with is the client's
// built-in one unless a test run points it elsewhere.
#include <string>

#include "Platform/Managed/String.h"

namespace Game
{
class SvcGlobals final : public managed::Object
{
    MANAGED_CLASS(SvcGlobals, managed::Object)
public:
    // Sets the client's folders from the application's meta data; only the first call does.
    static void InitDefaultPaths(managed::Ref<managed::String> publisher, managed::Ref<managed::String> product);
    static void DisableStdoutLog();
    // Milliseconds; 0 or less gives the client's 30000.
    static void SetTimeout(int32_t milliseconds);
    static int32_t GetTimeout();
    // Advances the client's timers and event queue by the time since the last tick or resume, at
    // most 0.2 s, and runs the answers that are due.
    static void Tick();
    static void Suspend();
    // Restarts the tick's clock, so the time in the background is not counted.
    static void Resume();
    // The program ends: the client's requests under way end within about a second and later ones
    // fail at once, so that the client's workers, which its services wait for as they go, end too.
    static void EndRequests();
    static managed::Ref<managed::String> GetDefaultServerAddress();
    // A test run's server (empty: the built-in one again).
    static void SetServerAddress(managed::Ref<managed::String> address);
    // The server the program's test switch names, set before any script runs; a server set by
    // SetServerAddress comes first.
    static void SetProgramServerAddress(const std::string& address);
    static bool HasProgramServerAddress();

private:
    static managed::Ref<managed::String> serverAddress;
};
}  // namespace Game
