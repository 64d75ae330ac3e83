#pragma once
// The one queue of background work. A single loading thread ("ZelvoPreload")
// takes queued operations one at a time, highest priority first (ties in queue
// order), and runs their loading-thread part; the main thread services the
// queue once per frame: it uploads and integrates what the thread read within
// a time budget, activates the operation that waits for it, and completes
// finished operations (their callbacks resume waiting coroutines).
//
// Locks: the loading thread holds the loading lock while it works on an
// operation and takes the queue lock inside it, never the other way round.
// The queue semaphore gets one signal per queued operation and is never reset:
// a stale signal only costs the idle thread one look at the empty queue.

#include <atomic>
#include <vector>

#include "Runtime/Core/CountingSemaphore.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"

class PreloadManagerOperation;
class UnloadUnusedAssetsOperation;
namespace managed
{
class Domain;
}

class PreloadManager
{
public:
    static constexpr size_t kLoadingThreadStackSize = 512 * 1024;
    static constexpr size_t kLoadingThreadTempAllocatorSize = 256 * 1024;

    PreloadManager();
    // Stops the thread first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference and queues; the thread starts at the next service step.
    void QueueOperation(PreloadManagerOperation* operation);
    // Once per frame: everything now when an operation asks for it, else one service step.
    void UpdatePreloading();
    // One main-thread step; force activates an operation even when its activation is held back.
    void ServiceQueue(bool force);
    // Blocks until nothing is queued or being worked on. Activations are forced:
    // everything is to be done now.
    void CompleteAllNow();
    bool HasPendingWork();
    // A run with a fixed frame step must replay frame for frame: every load then
    // completes in the frame that services it, whatever the loading thread's pace.
    void SetCompletesLoadsAtOnce(bool atOnce) { m_CompletesLoadsAtOnce = atOnce; }
    // While suspended no operation is being worked on.
    void SuspendLoading();
    void ResumeLoading();
    // Activates what waits, completes what finished, drops what is still queued
    // (cleanup without callback), and ends the thread.
    void StopLoadingThread();

    bool IsLoadingThreadRunning() const { return m_Thread.IsRunning(); }
    // The operation whose loading-thread part is done and that waits for its activation.
    PreloadManagerOperation* GetOperationAwaitingActivation() const { return m_AwaitingActivation.load(); }
    // The integration budget of one service step for the thread's priority.
    static float IntegrationBudgetSeconds(int threadPriority);

private:
    static void* LoadingThreadEntry(void* manager);
    void RunLoadingThread();
    // Under the queue lock: removes and returns the first operation of the highest priority.
    PreloadManagerOperation* TakeNextOperation();
    void StartLoadingThreadIfNeeded();
    void ActivateAwaitingOperation(bool force);
    void CompleteFinishedOperations();

    Thread m_Thread;
    CountingSemaphore m_IntegrationSemaphore;
    CountingSemaphore m_QueueSemaphore;
    Mutex m_QueueLock;
    Mutex m_LoadingLock;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_AwaitingActivation{nullptr};
    bool m_CompletesLoadsAtOnce = false;
    std::atomic<managed::Domain*> m_ScriptingDomain{nullptr};
    std::atomic<bool> m_Stopping{false};
    // Set by the loading thread as it leaves its loop: after that it needs nothing of the main thread.
    std::atomic<bool> m_LoopEnded{false};
};

// Created on first use.
PreloadManager& GetPreloadManager();
// At engine shut-down.
void DestroyPreloadManager();
// At quit: stops the loading thread when the manager exists.
void StopPreloadManager();

// Queues an unused-asset unload; the caller holds the returned reference.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssets();
