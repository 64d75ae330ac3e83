#pragma once
// The network manager (the global manager in context slot 13). So far it runs pings: one worker
// thread measures one request at a time; requests that arrive while it runs wait in a queue, and the
// player loop's network update starts the next one on a later frame. The quit clean-up waits for the
// worker; destroying the manager releases the requests still queued. Main thread.
#include <deque>

#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/GameManager.h"

class PingRequest;

class NetworkManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kNetworkManagerClassID;

    explicit NetworkManager(MemoryLabel label) : GlobalGameManager(label) {}
    ~NetworkManager() override;
    int GetClassIDVirtual() const override { return kClassID; }
    const char* GetName() const override { return "NetworkManager"; }

    // Takes a reference for the worker; runs the request now when the worker is idle, else queues it.
    void StartPing(PingRequest& request);
    // Reaps a finished worker and starts it on the front of the queue.
    void NetworkUpdate() override;
    // Waits for the worker.
    void NetworkShutdown() override;

    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    bool IsPingWorkerBusy() const { return m_PingWorkerStarted; }

private:
    void RunWorker(PingRequest& request, int processor);
    void ReapWorker();

    Thread m_PingThread;
    bool m_PingWorkerStarted = false;
    std::deque<PingRequest*> m_PingQueue;
};

// The manager in its context slot; one made from code and installed there when the data had none.
NetworkManager& GetOrCreateNetworkManager();
void RegisterNetworkManagerClass();
