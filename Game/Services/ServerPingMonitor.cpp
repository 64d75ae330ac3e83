#include "Game/Services/ServerPingMonitor.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "Game/Framework/GameScripts.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::ServerPingMonitor, Game::kGameImage, "", "ServerPingMonitor")
{
    builder.Sealed();
    MANAGED_FIELD(statusListeners);
    MANAGED_FIELD(pendingCallbacks);
    MANAGED_FIELD(autoRecheck);
    MANAGED_FIELD(address);
    MANAGED_FIELD(hostName);
    MANAGED_FIELD(pinging);
    MANAGED_FIELD(resolving);
    MANAGED_FIELD(isReachable);
    MANAGED_FIELD(pendingRequest);
    MANAGED_FIELD(lastPingStart);
    MANAGED_NATIVE_FIELD(m_Lookup);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(HasAddress);
    MANAGED_METHOD(get_IsReachable);
    MANAGED_METHOD(ResetState);
    MANAGED_METHOD(MarkPending);
    MANAGED_METHOD(Check);
    MANAGED_METHOD(RemoveCallback);
    MANAGED_METHOD(StartPing);
    MANAGED_METHOD(CheckOrUnreachable);
    MANAGED_METHOD(RemovePending);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Written by the lookup thread only; the main thread reads the address after seeing `ended`.
struct ServerPingMonitor::Lookup
{
    std::mutex lock;
    std::string address;
    std::atomic<bool> ended{false};
};

float (*ServerPingMonitor::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;
std::string (*ServerPingMonitor::lookUpHost)(const std::string&) = &ServerPingMonitor::ResolveHost;
Ref<ZelvoEngine::Ping> (*ServerPingMonitor::newPing)(Ref<String>) = &ZelvoEngine::Ping::New;

ServerPingMonitor::~ServerPingMonitor() = default;

void ServerPingMonitor::Awake()
{
    SetPersistentInstance();
    hostName = HostOf(SvcGlobals::GetDefaultServerAddress());
}

Ref<String> ServerPingMonitor::HostOf(const Ref<String>& address)
{
    // An address of a local server (http, with a port) names its host the same way as the
    // production one.
    std::string host = address ? address->ToUtf8() : std::string();
    const size_t scheme = host.find("://");
    if (scheme != std::string::npos)
        host.erase(0, scheme + 3);
    host = host.substr(0, host.find_first_of("/:"));
    return String::FromUtf8(host);
}

bool ServerPingMonitor::HasAddress()
{
    CollectLookup();
    return address && address->get_Length() > 0;
}

void ServerPingMonitor::ResetState()
{
    pinging = false;
    resolving = false;
    isReachable = false;
    lastPingStart = -1.0f;
}

void ServerPingMonitor::MarkPending(bool flag)
{
    if (flag)
        pendingRequest = true;
}

void ServerPingMonitor::Check(Ref<ReachabilityResultHandler> callback)
{
    if (!HasAddress())
    {
        if (!resolving)
            StartLookup();
        pendingRequest = true;
        pendingCallbacks = ReachabilityResultHandler::Combine(pendingCallbacks, callback);
        return;
    }
    // Checks that wait for the ping the update starts once the lookup ends are joined by later
    // ones: answering those from the last result would make two checks in a row disagree, one way
    // or the other depending on whether the lookup's thread had ended between them.
    if (!pinging && !pendingRequest)
    {
        const float now = realtime();
        if (now - lastPingStart <= kResultLifetime)
        {
            if (callback)
                callback->Invoke(isReachable);
            return;
        }
        pendingCallbacks = ReachabilityResultHandler::Combine(pendingCallbacks, callback);
        BeginPing();
        lastPingStart = now;
        return;
    }
    pendingCallbacks = ReachabilityResultHandler::Combine(pendingCallbacks, callback);
}

void ServerPingMonitor::RemoveCallback(Ref<ReachabilityResultHandler> callback)
{
    pendingCallbacks = ReachabilityResultHandler::Remove(pendingCallbacks, callback);
}

void ServerPingMonitor::CheckOrUnreachable(Ref<ReachabilityResultHandler> callback)
{
    if (Ref<ServerPingMonitor> monitor = get_Instance())
        monitor->Check(callback);
    else if (callback)
        callback->Invoke(false);
}

void ServerPingMonitor::RemovePending(Ref<ReachabilityResultHandler> callback)
{
    if (Ref<ServerPingMonitor> monitor = get_Instance())
        monitor->RemoveCallback(callback);
}

void ServerPingMonitor::Update()
{
    if (pendingRequest && HasAddress() && !pinging)
        BeginPing();
    if (!autoRecheck)
        return;
    const float now = realtime();
    if (now - lastPingStart < kResultLifetime)
        return;
    if (HasAddress() && !pinging)
    {
        BeginPing();
        lastPingStart = now;
    }
    else if (!HasAddress() && !resolving)
        StartLookup();
}

void ServerPingMonitor::BeginPing() { StartCoroutine(StartPing(kPingTimeout)); }

managed::IEnumerator ServerPingMonitor::StartPing(float timeout)
{
    const float start = realtime();
    pinging = true;
    Ref<ZelvoEngine::Ping> ping = newPing(address);
    while (!ping->get_isDone() && timeout > realtime() - start)
        co_yield nullptr;
    // Any completed ping counts: a server on this machine or nearby answers in under a millisecond.
    const bool reachable = ping->get_isDone() && ping->get_time() >= 0;
    ping->DestroyPing();
    const bool changed = reachable != isReachable;
    // The state is final before anyone hears the result, so a listener that checks again is
    // answered from it instead of joining a list that is about to be dropped.
    Ref<ReachabilityResultHandler> waiting = pendingCallbacks;
    isReachable = reachable;
    pendingCallbacks = nullptr;
    pinging = false;
    pendingRequest = false;
    if (changed && statusListeners)
        statusListeners->Invoke(reachable);
    if (waiting)
        waiting->Invoke(reachable);
}

void ServerPingMonitor::StartLookup()
{
    // Set here, before the thread starts, so a second check cannot start a second lookup.
    resolving = true;
    auto lookup = std::make_shared<Lookup>();
    m_Lookup = lookup;
    std::thread([lookup, name = hostName ? hostName->ToUtf8() : std::string(), resolve = lookUpHost] {
        std::string found = resolve(name);
        {
            std::lock_guard<std::mutex> hold(lookup->lock);
            lookup->address = std::move(found);
        }
        lookup->ended.store(true, std::memory_order_release);
    }).detach();
}

void ServerPingMonitor::CollectLookup()
{
    if (!m_Lookup || !m_Lookup->ended.load(std::memory_order_acquire))
        return;
    std::string found;
    {
        std::lock_guard<std::mutex> hold(m_Lookup->lock);
        found = m_Lookup->address;
    }
    m_Lookup.reset();
    resolving = false;
    if (!found.empty())
        address = String::FromUtf8(found);
}

std::string ServerPingMonitor::ResolveHost(const std::string& name)
{
    if (name.empty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* answer = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answer) != 0 || !answer)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* first = reinterpret_cast<const sockaddr_in*>(answer->ai_addr);
    const bool written = inet_ntop(AF_INET, &first->sin_addr, text, sizeof(text)) != nullptr;
    freeaddrinfo(answer);
    return written ? std::string(text) : std::string();
}
}  // namespace Game
