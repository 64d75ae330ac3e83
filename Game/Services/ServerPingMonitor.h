#pragma once
// ServerPingMonitor: whether the cloud service's server can be reached. The server's host name is
// resolved once, on a thread of its own that the main thread polls; a check then pings that
// address, and a ping that completes within 5 s means reachable. A result answers further checks
// for 10 s of real time. Checks asked while a ping runs or is due (or before the address is known)
// wait for its result; status listeners hear only changes.
#include <memory>
#include <string>

#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "ScriptApi/Rendering/Ping.h"

namespace Game
{
class ServerPingMonitor final : public SingletonBehaviour<ServerPingMonitor>
{
    MANAGED_CLASS(ServerPingMonitor, SingletonBehaviour<ServerPingMonitor>)
public:
    using ReachabilityChangedHandler = managed::Delegate<void(bool)>;
    using ReachabilityResultHandler = managed::Delegate<void(bool)>;

    static constexpr float kPingTimeout = 5.0f;
    static constexpr float kResultLifetime = 10.0f;

    managed::Ref<ReachabilityChangedHandler> statusListeners;
    managed::Ref<ReachabilityResultHandler> pendingCallbacks;
    // Pings by itself every 10 s when set.
    bool autoRecheck = false;
    managed::Ref<managed::String> address;
    managed::Ref<managed::String> hostName;
    bool pinging = false;
    bool resolving = false;
    bool isReachable = false;
    bool pendingRequest = false;
    // Real time of the last ping started by a check or by the automatic re-check.
    float lastPingStart = 0.0f;

    // The real time results are measured in, the host lookup (an IPv4 address as text, empty when
    // the name does not resolve) and the ping (tests set their own).
    static float (*realtime)();
    static std::string (*lookUpHost)(const std::string& hostName);
    static managed::Ref<ZelvoEngine::Ping> (*newPing)(managed::Ref<managed::String> address);

    ~ServerPingMonitor() override;

    void Awake();
    void Update();

    bool HasAddress();
    bool get_IsReachable() const { return isReachable; }
    void ResetState();
    void MarkPending(bool flag);
    // Answers at once from a result of the last 10 s, else when the next ping ends.
    void Check(managed::Ref<ReachabilityResultHandler> callback);
    void RemoveCallback(managed::Ref<ReachabilityResultHandler> callback);
    managed::IEnumerator StartPing(float timeout);
    // Check on the scene's monitor; without one the answer is "not reachable", at once.
    static void CheckOrUnreachable(managed::Ref<ReachabilityResultHandler> callback);
    // RemoveCallback on the monitor when there is one.
    static void RemovePending(managed::Ref<ReachabilityResultHandler> callback);
    // The host name of a server address: without its scheme, port and path.
    static managed::Ref<managed::String> HostOf(const managed::Ref<managed::String>& address);
    // The first IPv4 address of the name as text; empty when it does not resolve.
    static std::string ResolveHost(const std::string& hostName);

private:
    struct Lookup;

    void StartLookup();
    // Takes the lookup's address once it has ended.
    void CollectLookup();
    void BeginPing();

    std::shared_ptr<Lookup> m_Lookup;
};

// The name the services' screens ask for the same check by.
using ConnectivityCheck = ServerPingMonitor;
}  // namespace Game
