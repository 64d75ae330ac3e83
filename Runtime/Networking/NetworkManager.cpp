#include "Runtime/Networking/NetworkManager.h"

#include "Runtime/Networking/PingRequest.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"

namespace networkmanager_detail
{
// The processor argument records the worker's role; it changes nothing.
constexpr int kFirstPingProcessor = -1;
constexpr int kQueuedPingProcessor = 2;

void* PingEntry(void* userData)
{
    PingRequest* request = static_cast<PingRequest*>(userData);
    MeasurePing(*request);
    request->Release();
    return nullptr;
}

void RegisterNetworkManagerClassRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kNetworkManagerClassID, kGlobalGameManagerClassID, "NetworkManager", sizeof(NetworkManager),
                          ProduceObject<NetworkManager>, false);
}
}  // namespace networkmanager_detail

using namespace networkmanager_detail;

NetworkManager::~NetworkManager()
{
    NetworkShutdown();
    for (PingRequest* queued : m_PingQueue)
        queued->Release();
}

void NetworkManager::RunWorker(PingRequest& request, int processor)
{
    m_PingThread.SetName("Ping");
    if (m_PingThread.Run(&PingEntry, &request, 0, processor))
    {
        m_PingWorkerStarted = true;
        return;
    }
    // Without a thread the ping still ends.
    request.SetTime(-1);
    request.SetDone();
    request.Release();
}

void NetworkManager::ReapWorker()
{
    if (m_PingWorkerStarted && !m_PingThread.IsRunning())
    {
        m_PingThread.WaitForExit();
        m_PingWorkerStarted = false;
    }
}

void NetworkManager::StartPing(PingRequest& request)
{
    request.Retain();
    if (!m_PingWorkerStarted)
        RunWorker(request, kFirstPingProcessor);
    else
        m_PingQueue.push_back(&request);
}

void NetworkManager::NetworkUpdate()
{
    ReapWorker();
    if (m_PingWorkerStarted || m_PingQueue.empty())
        return;
    PingRequest* next = m_PingQueue.front();
    m_PingQueue.pop_front();
    RunWorker(*next, kQueuedPingProcessor);
}

void NetworkManager::NetworkShutdown()
{
    if (m_PingWorkerStarted)
    {
        m_PingThread.WaitForExit(true);
        m_PingWorkerStarted = false;
    }
}

NetworkManager& GetOrCreateNetworkManager()
{
    if (Object* manager = GetManagerPtrFromContext(ManagerContext::kNetworkManager))
        return *static_cast<NetworkManager*>(manager);
    auto* created = static_cast<NetworkManager*>(CreateManagerFromCode(kNetworkManagerClassID));
    SetManagerInContext(ManagerContext::kNetworkManager, created);
    return *created;
}

void RegisterNetworkManagerClass()
{
    RegisterClassCallbacks(kNetworkManagerClassID, RegisterNetworkManagerClassRecord, nullptr, nullptr, nullptr);
}
