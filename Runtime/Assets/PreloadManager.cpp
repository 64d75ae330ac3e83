/*
 * Runs queued operations one at a time on a loading thread while the main thread, through
 * ServiceQueue, integrates loaded objects, finishes operations and runs their callbacks. An
 * operation moves from the queue to the current slot, may wait for a main-thread finish, and ends
 * in the finished list, carrying the queue's reference along. The queue lock guards these lists
 * and the current slot; the loading lock is held while an operation runs, so taking it suspends
 * loading. The thread starts when a service step finds work and is stopped by a forced drain that
 * keeps servicing until its loop ends.
 */
#include "Runtime/Assets/PreloadManager.h"

#include <algorithm>

#include "Runtime/Assets/BackgroundLoadingServices.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Persistent/LoadingProgressSignal.h"
#include "Runtime/Persistent/PersistentManager.h"

namespace preloadmanager_detail
{
PreloadManager* g_PreloadManager = nullptr;

// The longest wait for the loading thread between two service steps.
constexpr double kCompleteAllNowIdleWait = 0.020;
constexpr double kSuspendRetrySleep = 0.004;
constexpr double kStopRetrySleep = 0.010;
}  // namespace preloadmanager_detail

PreloadManager::PreloadManager()
{
    m_Thread.SetName("ZelvoPreload");
}

PreloadManager::~PreloadManager()
{
    StopLoadingThread();
}

// Seconds one service step may spend integrating objects. The thread is started at below-normal
// priority, so a step gets 4 ms unless that changes; unlisted priorities get the same.
float PreloadManager::IntegrationBudgetSeconds(int threadPriority)
{
    switch (threadPriority)
    {
    case kLowPriority:
        return 0.002f;
    case kBelowNormalPriority:
        return 0.004f;
    case kNormalPriority:
        return 0.010f;
    case kHighPriority:
        return 0.050f;
    default:
        return 0.004f;
    }
}

// The reference is taken before the loading thread can see the operation, so the caller may
// release its own at once.
void PreloadManager::QueueOperation(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueLock);
    operation->Retain();
    m_Queue.push_back(operation);
    m_QueueSemaphore.Signal();
}

// The caller must hold the queue lock. Only a strictly higher priority replaces the choice, so
// equals run in queue order: with priorities 0, 5, 5 the operation at index 1 is taken.
PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    if (m_Queue.empty())
        return nullptr;
    size_t chosen = 0;
    int priority = m_Queue[0]->GetQueuePriority();
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        const int candidate = m_Queue[i]->GetQueuePriority();
        if (candidate > priority)
        {
            chosen = i;
            priority = candidate;
        }
    }
    PreloadManagerOperation* operation = m_Queue[chosen];
    m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(chosen));
    return operation;
}

void* PreloadManager::LoadingThreadEntry(void* manager)
{
    static_cast<PreloadManager*>(manager)->RunLoadingThread();
    return nullptr;
}

void PreloadManager::RunLoadingThread()
{
    GetMemoryManager().SetThreadStackBlockSize(kLoadingThreadTempAllocatorSize);
    managed::Thread* scriptingThread = nullptr;
    // The exchange takes the domain exactly once; if none was set, the thread runs without
    // attaching to the scripting runtime.
    if (managed::Domain* domain = m_ScriptingDomain.exchange(nullptr))
        scriptingThread = ScriptingThreadAttach(domain);

    while (!m_Thread.IsQuitSignaled())
    {
        m_QueueLock.Lock();
        PreloadManagerOperation* operation = TakeNextOperation();
        if (operation == nullptr)
        {
            m_QueueLock.Unlock();
            // A signal may be left over from an operation that was taken without waiting, so
            // waking does not prove there is work and the loop looks at the queue again.
            m_QueueSemaphore.WaitForSignal();
            continue;
        }
        // Set under the same lock that removed it from the queue, so HasPendingWork cannot catch
        // the operation in neither place.
        m_Current = operation;
        m_QueueLock.Unlock();

        m_LoadingLock.Lock();
        operation->RunOnLoadingThread();
        if (operation->NeedsMainThreadFinish())
        {
            // Published after the loading part has returned, so the main thread finishes an
            // operation whose loading work is done.
            m_AwaitingActivation.store(operation);
            SignalLoadingProgress();
            // The wait can last as long as activation is withheld. Holding the loading lock
            // through it would block SuspendLoading for that time.
            m_LoadingLock.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_LoadingLock.Lock();
        }
        m_QueueLock.Lock();
        // The queue's reference moves with the operation.
        m_Finished.push_back(operation);
        m_Current = nullptr;
        m_QueueLock.Unlock();
        m_LoadingLock.Unlock();
        SignalLoadingProgress();
    }

    if (scriptingThread != nullptr)
        ScriptingThreadDetach(scriptingThread);
    // Set after detaching, because StopLoadingThread stops servicing the main-thread side once it
    // sees this.
    m_LoopEnded.store(true);
    SignalLoadingProgress();
}

void PreloadManager::StartLoadingThreadIfNeeded()
{
    // The stop itself runs service steps, and without the second test one of them could start a
    // new thread for operations still queued.
    if (m_Thread.IsRunning() || m_Stopping.load())
        return;
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (m_Queue.empty())
            return;
    }
    // A thread that ended must be joined before its object runs another.
    m_Thread.WaitForExit();
    // The domain and the loop flag must be set before Run, since the new thread reads the one and
    // later sets the other.
    m_ScriptingDomain.store(GetScriptingDomain());
    m_LoopEnded.store(false);
    if (m_Thread.Run(LoadingThreadEntry, this, kLoadingThreadStackSize))
        m_Thread.SetPriority(kBelowNormalPriority);
}

// Force finishes the operation even if its activation is being held back.
void PreloadManager::ActivateAwaitingOperation(bool force)
{
    PreloadManagerOperation* operation = m_AwaitingActivation.load();
    if (operation == nullptr || !(force || operation->IsActivationAllowed()))
        return;
    // Cleared before the finish, so a service step nested inside it cannot finish the same
    // operation again.
    m_AwaitingActivation.store(nullptr);
    operation->FinishOnMainThread();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Signalled last: the loading thread then moves the operation to the finished list, from where
    // its callback may run and its reference be dropped.
    m_IntegrationSemaphore.Signal();
}

void PreloadManager::CompleteFinishedOperations()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        // The list is swapped out so that callbacks run without the queue lock; a callback may
        // queue new operations, which takes that lock.
        Mutex::AutoLock lock(m_QueueLock);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        // Gives up the queue's reference, which deletes the operation if nobody else holds one, so
        // it must not be touched afterwards.
        operation->Release();
    }
}

void PreloadManager::ServiceQueue(bool force)
{
    StartLoadingThreadIfNeeded();
    if (BackgroundLoadingServices* services = GetBackgroundLoadingServices())
    {
        services->UploadTexturesLoadedInBackground();
        if (services->HasProceduralMaterialWork())
            services->UpdateProceduralMaterials(force);
    }
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->IntegrateThreadedObjects(IntegrationBudgetSeconds(m_Thread.GetPriority()));
    // Comes after integration, so objects integrated in this step are in place before the
    // operation is finished.
    ActivateAwaitingOperation(force);
    CompleteFinishedOperations();
}

// One operation that requires immediate completion, queued or running, makes this call block until
// all pending work is done, since operations run one after another.
void PreloadManager::UpdatePreloading()
{
    bool immediate = false;
    {
        Mutex::AutoLock lock(m_QueueLock);
        for (PreloadManagerOperation* operation : m_Queue)
            immediate = immediate || operation->RequiresImmediateCompletion();
        immediate = immediate || (m_Current != nullptr && m_Current->RequiresImmediateCompletion());
    }
    if (immediate || (m_CompletesLoadsAtOnce && HasPendingWork()))
        CompleteAllNow();
    else
        ServiceQueue(false);
}

void PreloadManager::CompleteAllNow()
{
    while (HasPendingWork())
    {
        // Read before the step: a signal the loading thread gives after it ends the wait.
        const uint64_t seen = GetLoadingProgressCount();
        ServiceQueue(true);
        // Objects the loading thread is still reading cannot be integrated yet:
        // polling for them would only contend for its locks.
        PersistentManager* persistent = GetPersistentManager();
        if (persistent == nullptr || !persistent->IsIntegrationAllowed() || !persistent->HasObjectsToIntegrate())
            WaitForLoadingProgress(seen, preloadmanager_detail::kCompleteAllNowIdleWait);
    }
}

// The loading lock is tested first and without waiting. While loading is suspended the lock is
// held too, so that also counts as pending.
bool PreloadManager::HasPendingWork()
{
    if (m_LoadingLock.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueLock);
    return m_Current != nullptr || !m_Queue.empty();
}

// Returns holding the loading lock, so each call needs a matching ResumeLoading. Service steps go
// on between attempts because the running operation may need the main thread before it can end.
void PreloadManager::SuspendLoading()
{
    while (!m_LoadingLock.TryLock())
    {
        ServiceQueue(false);
        Thread::Sleep(preloadmanager_detail::kSuspendRetrySleep);
    }
}

void PreloadManager::ResumeLoading()
{
    m_LoadingLock.Unlock();
}

// Operations already finished get their callbacks, while those still queued when the loop ends get
// just their cleanup. Calling it with no thread running still empties the queue.
void PreloadManager::StopLoadingThread()
{
    m_Stopping.store(true);
    m_Thread.SignalQuit();
    while (m_Thread.IsRunning() && !m_LoopEnded.load())
    {
        // Read before the step: a signal the loading thread gives after it ends the wait.
        const uint64_t seen = GetLoadingProgressCount();
        // Forced, because a thread waiting for a withheld activation would otherwise not reach its
        // quit test.
        ServiceQueue(true);
        // Wakes a thread that sleeps on an empty queue, so that it sees the quit signal.
        m_QueueSemaphore.Signal();
        // The thread reports leaving its loop, so the stop does not sleep past it.
        WaitForLoadingProgress(seen, preloadmanager_detail::kStopRetrySleep);
    }
    m_Thread.WaitForExit();
    // Picks up an operation that finished after the last service step, before the finished list is
    // cleared below.
    CompleteFinishedOperations();

    std::vector<PreloadManagerOperation*> dropped;
    {
        Mutex::AutoLock lock(m_QueueLock);
        dropped.swap(m_Queue);
        m_Finished.clear();
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->DropCompletionCallback();
        operation->Release();
    }
    m_ScriptingDomain.store(nullptr);
    // Allows a later service step to start a new thread, so the manager can be used again after a
    // stop.
    m_Stopping.store(false);
}

PreloadManager& GetPreloadManager()
{
    if (preloadmanager_detail::g_PreloadManager == nullptr)
        preloadmanager_detail::g_PreloadManager = new PreloadManager();
    return *preloadmanager_detail::g_PreloadManager;
}

void DestroyPreloadManager()
{
    delete preloadmanager_detail::g_PreloadManager;
    preloadmanager_detail::g_PreloadManager = nullptr;
}

void StopPreloadManager()
{
    // Tested directly instead of through GetPreloadManager, which would create a manager just to
    // stop it.
    if (preloadmanager_detail::g_PreloadManager != nullptr)
        preloadmanager_detail::g_PreloadManager->StopLoadingThread();
}

// The returned operation carries two references, the creator's 1 and the queue's, so the caller
// must release its own and may read the operation until then.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().QueueOperation(operation);
    return operation;
}
