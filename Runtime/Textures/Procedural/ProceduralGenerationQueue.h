#pragma once
// The one process-wide queue that moves procedural materials from needing
// textures to having them on the device. Four hand-over lists between the main
// thread and the generation worker: materials waiting to be loaded and linked
// (pending), value changes not yet submitted (waiting), generation requests,
// and finished results waiting for upload (integration).
//
// Lock order, where several are held at once:
//   procedural input lock -> animated lock -> loading lock -> pending lock
//   waiting lock -> request lock
//   request lock -> in-process lock -> integration lock (the worker taking and handing over an item)
//   loading lock or procedural input lock -> the linker's run lock (PackSubstances)
//   (the animation step holds the animated lock, then the input lock, then the
//   waiting, request and pending locks one at a time)
// Every other lock is held alone. The wake flag, the shutdown and batch-wait
// flags and the list sizes that IsIdle reads are atomics, read without a lock.

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Textures/Procedural/GeneratedImage.h"
#include "Runtime/Textures/Procedural/SubstanceInput.h"

class ProceduralMaterial;
class ProceduralTexture;
struct LoadProgress;

namespace proctex
{
class EngineContext;
}

struct ProceduralWorkItem
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> inputValues;
    std::map<ProceduralTexture*, GeneratedImage> outputImages;

    ~ProceduralWorkItem(); // frees the images' pixels
};

class ProceduralGenerationQueue
{
public:
    // One Update uploads at most this many items plus one.
    static constexpr int kIntegrationLimit = 40;

    // What the queue waits and signals with; tests replace them so nothing sleeps.
    struct Waits
    {
        std::function<void()> sleepOneMillisecond;
        // Wakes the worker; returns 0 or the error number of a failed post.
        std::function<int()> signalWorker;
    };

    explicit ProceduralGenerationQueue(proctex::EngineContext* kitContext);
    ~ProceduralGenerationQueue();
    ProceduralGenerationQueue(const ProceduralGenerationQueue&) = delete;
    ProceduralGenerationQueue& operator=(const ProceduralGenerationQueue&) = delete;

    void SetWaits(Waits waits) { m_Waits = std::move(waits); }
    proctex::EngineContext* GetKitContext() const { return m_KitContext; }

    bool IsIdle() const;
    bool IsBatchFinished();
    void WaitForBatch(LoadProgress* progress);
    void Update(bool stop);
    void QueueInput(ProceduralMaterial& material, const std::string& name, const SubstanceValue& value);
    void QueueGeneration(ProceduralMaterial& material);
    void QueueLoading(ProceduralMaterial& material);
    void RegisterAnimated(ProceduralMaterial& material);
    void RemoveMaterial(ProceduralMaterial& material);
    void RemoveTextureMaterial(ProceduralTexture& texture);

    // Read by new materials; advanced by a level load before it starts.
    std::atomic<int32_t> batchNumber{ 0 };

    // ---- the worker's side ----
    // Blocks on the worker semaphore; false once the queue is shutting down.
    bool WaitForWork();
    void ClearWakeFlag() { m_WakeFlag.store(0); }
    int GetWakeFlag() const { return m_WakeFlag.load(); }
    // The worker holds the loading lock while it links pending materials, so
    // that removal waits for it. The materials stay pending until their
    // requests exist, so a waiting level load never sees its batch empty early.
    Mutex& GetLoadingLock() { return m_LoadingLock; }
    std::vector<ProceduralMaterial*> CopyPending();
    void RemovePending(const std::vector<ProceduralMaterial*>& materials);
    // The material being loaded; removal clears it, which tells the worker it is gone.
    void SetMaterialBeingLoaded(ProceduralMaterial* material);
    bool IsMaterialBeingLoaded(const ProceduralMaterial* material);
    // The oldest request becomes the item in process; null when there is none.
    ProceduralWorkItem* BeginNextRequest();
    // Hands the item in process to the integration list.
    void FinishItemInProcess();
    // Appends a request made by the worker for a freshly linked material.
    void AppendRequest(ProceduralMaterial& material);
    // Ends WaitForWork for good.
    void Shutdown();

    // ---- for tests ----
    size_t PendingCount();
    size_t WaitingCount();
    size_t RequestCount();
    size_t IntegrationCount();
    void AppendIntegrationItem(ProceduralWorkItem* item);
    ProceduralWorkItem* FindRequest(const ProceduralMaterial& material);
    ProceduralWorkItem* FindWaiting(const ProceduralMaterial& material);

private:
    void ApplyAndDropWaitingItem(ProceduralMaterial& material);
    void AppendPending(ProceduralMaterial& material);
    void Integrate();
    void Sleep();
    int SignalSemaphore();

    proctex::EngineContext* m_KitContext;
    Waits m_Waits;

    std::list<ProceduralWorkItem*> m_Waiting;
    std::list<ProceduralWorkItem*> m_Requests;
    std::list<ProceduralWorkItem*> m_Integration;
    std::vector<ProceduralMaterial*> m_Pending;
    std::vector<ProceduralMaterial*> m_Animated;
    ProceduralWorkItem* m_InProcess = nullptr;
    ProceduralMaterial* m_BeingLoaded = nullptr;

    // List sizes for IsIdle, which reads no lock.
    std::atomic<size_t> m_WaitingSize{ 0 };
    std::atomic<size_t> m_RequestSize{ 0 };
    std::atomic<size_t> m_IntegrationSize{ 0 };
    std::atomic<size_t> m_PendingSize{ 0 };
    std::atomic<bool> m_HasInProcess{ false };

    Mutex m_RequestLock, m_IntegrationLock, m_InProcessLock, m_PendingLock, m_WaitingLock;
    Mutex m_BeingLoadedLock, m_LoadingLock, m_AnimatedLock;
    std::atomic<bool> m_WaitingForBatch{ false };
    std::atomic<int> m_WakeFlag{ 0 };
    std::atomic<bool> m_ShuttingDown{ false };
    struct WorkerSemaphore;
    WorkerSemaphore* m_Semaphore;
};

ProceduralGenerationQueue* GetProceduralGenerationQueue();
// Installs the process-wide queue (null removes it); the caller owns it.
void SetProceduralGenerationQueue(ProceduralGenerationQueue* queue);
