/*
 * Carries procedural materials and their work items between the threads that ask for work, the
 * generation worker and the main thread. Materials that are not linked go to the pending list to
 * be loaded. For linked ones, changed inputs collect in waiting items, QueueGeneration turns these
 * into requests, the worker takes one at a time, and finished items go to the integration list,
 * from which Update uploads and deletes them. Each list has its own mutex and an atomic copy of
 * its size for checks without the lock. Where locks nest, the order is waiting, request, in
 * process, integration.
 */
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"

#include <algorithm>
#include <cerrno>
#include <semaphore.h>
#include <time.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/SemaphoreErrors.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"

namespace proceduralqueue_detail
{
// Not owned: the setter only replaces the pointer and deletes nothing.
ProceduralGenerationQueue* g_Queue = nullptr;

// The caller holds the lock of the list, as for the two helpers below.
template <class List>
bool HoldsMaterialOfBatch(const List& items, int32_t batch)
{
    for (const ProceduralWorkItem* item : items)
        if (item->material->GetLoadingBatch() == batch)
            return true;
    return false;
}

template <class List>
void DeleteItemsOf(List& items, const ProceduralMaterial* material, std::atomic<size_t>& size)
{
    for (auto it = items.begin(); it != items.end();)
    {
        if ((*it)->material == material)
        {
            delete *it;
            it = items.erase(it);
        }
        else
            ++it;
    }
    // Stored while the caller still holds the lock, so the atomic size agrees with the list again
    // before another thread can change it.
    size.store(items.size());
}

template <class List>
ProceduralWorkItem* FindItemOf(const List& items, const ProceduralMaterial* material)
{
    for (ProceduralWorkItem* item : items)
        if (item->material == material)
            return item;
    return nullptr;
}
} // namespace proceduralqueue_detail

using namespace proceduralqueue_detail;

// The item owns its output pixels, so results dropped before their upload are freed here as well.
ProceduralWorkItem::~ProceduralWorkItem()
{
    for (auto& [texture, image] : outputImages)
        FreeWithLabel(image.pixels, kMemSubstance);
}

struct ProceduralGenerationQueue::WorkerSemaphore
{
    sem_t semaphore;
};

ProceduralGenerationQueue::ProceduralGenerationQueue(proctex::EngineContext* kitContext)
    : m_KitContext(kitContext), m_Semaphore(new WorkerSemaphore)
{
    // The count starts at 0, so the worker sleeps until the first post. The middle 0 shares the
    // semaphore between the threads of this process only.
    sem_init(&m_Semaphore->semaphore, 0, 0);
}

ProceduralGenerationQueue::~ProceduralGenerationQueue()
{
    // No locks are taken, so the worker must have stopped using the queue by now.
    for (std::list<ProceduralWorkItem*>* list : { &m_Waiting, &m_Requests, &m_Integration })
        for (ProceduralWorkItem* item : *list)
            delete item;
    sem_destroy(&m_Semaphore->semaphore);
    delete m_Semaphore;
}

void ProceduralGenerationQueue::Sleep()
{
    // An installed hook replaces the real sleep, so callers that poll must not count on time
    // having passed.
    if (m_Waits.sleepOneMillisecond)
    {
        m_Waits.sleepOneMillisecond();
        return;
    }
    const timespec oneMillisecond{ 0, 1000000 };
    nanosleep(&oneMillisecond, nullptr);
}

int ProceduralGenerationQueue::SignalSemaphore()
{
    // A hook's result is treated like errno: 0 is success, and Update reports anything else.
    if (m_Waits.signalWorker)
        return m_Waits.signalWorker();
    return sem_post(&m_Semaphore->semaphore) == 0 ? 0 : errno;
}

bool ProceduralGenerationQueue::WaitForWork()
{
    while (!m_ShuttingDown.load())
    {
        // The flag is read again after waking, because Shutdown wakes the worker with the same
        // kind of post that announces work.
        if (sem_wait(&m_Semaphore->semaphore) == 0)
            return !m_ShuttingDown.load();
        // A wait interrupted by a signal is retried. Any other error is reported and ends the wait
        // with false, just as a shutdown does.
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return false;
        }
    }
    return false;
}

void ProceduralGenerationQueue::Shutdown()
{
    // The flag goes up before the post. In the other order the worker could wake, still read false
    // and take the post for work.
    m_ShuttingDown.store(true);
    sem_post(&m_Semaphore->semaphore);
}

bool ProceduralGenerationQueue::IsIdle() const
{
    return m_PendingSize.load() == 0 && m_WaitingSize.load() == 0 && m_RequestSize.load() == 0 &&
           m_IntegrationSize.load() == 0 && !m_HasInProcess.load();
}

bool ProceduralGenerationQueue::IsBatchFinished()
{
    // The lists are visited in the direction items travel, with one lock at a time, so an item
    // that moves from waiting to requests, to the worker or to integration during the check is met
    // at a later stage.
    const int32_t batch = batchNumber.load();
    {
        Mutex::AutoLock lock(m_PendingLock);
        for (const ProceduralMaterial* material : m_Pending)
            if (material->GetLoadingBatch() == batch)
                return false;
    }
    {
        Mutex::AutoLock lock(m_WaitingLock);
        if (HoldsMaterialOfBatch(m_Waiting, batch))
            return false;
    }
    {
        Mutex::AutoLock lock(m_RequestLock);
        if (HoldsMaterialOfBatch(m_Requests, batch))
            return false;
    }
    {
        Mutex::AutoLock lock(m_InProcessLock);
        if (m_InProcess != nullptr && m_InProcess->material->GetLoadingBatch() == batch)
            return false;
    }
    Mutex::AutoLock lock(m_IntegrationLock);
    return !HoldsMaterialOfBatch(m_Integration, batch);
}

void ProceduralGenerationQueue::WaitForBatch(LoadProgress* progress)
{
    // While this is set, Update does not step animated materials.
    m_WaitingForBatch.store(true);
    float n = float(m_PendingSize.load());
    if (progress != nullptr)
        progress->total += n;
    while (!IsBatchFinished())
    {
        // Only the main thread integrates from here. A wait on another thread ends only if the
        // main thread keeps calling Update.
        if (CurrentThreadIsMainThread())
            Update(false);
        if (progress != nullptr)
        {
            const float m = float(m_PendingSize.load());
            // Progress follows the drop in the pending count: if 10 were pending and 7 remain,
            // done grows by 3, capped at total.
            progress->done = std::min(progress->total, progress->done + (n - m));
            if (progress->target != nullptr)
                *progress->target = progress->total == 0.0f ? 1.0f : progress->done * progress->scale / progress->total;
            n = m;
        }
        Sleep();
    }
    m_WaitingForBatch.store(false);
}

void ProceduralGenerationQueue::Update(bool stop)
{
    int expected = 0;
    // Only the call that moves the flag from 0 to 1 posts, so repeated updates do not pile up
    // posts while it stays 1.
    if (!IsIdle() && m_WakeFlag.compare_exchange_strong(expected, 1))
    {
        if (const int error = SignalSemaphore(); error != 0)
            ReportSemaphoreFailure("post to", error);
    }
    {
        // Waiting inputs last only until the next Update. Those that no QueueGeneration has moved
        // to the requests by then are discarded, so both calls belong between the same two
        // updates.
        Mutex::AutoLock lock(m_WaitingLock);
        while (!m_Waiting.empty())
        {
            delete m_Waiting.back();
            m_Waiting.pop_back();
        }
        m_WaitingSize.store(0);
    }
    if (!m_WaitingForBatch.load() && !stop)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        const float now = GetTimeManager() != nullptr ? float(GetTimeManager()->GetCurTime()) : 0.0f;
        for (ProceduralMaterial* material : m_Animated)
            material->AnimationStep(now);
    }
    Integrate();
    // Requests the worker has not begun are dropped. The item in process is left alone, as the
    // worker still uses it.
    if (stop)
    {
        Mutex::AutoLock lock(m_RequestLock);
        for (ProceduralWorkItem* item : m_Requests)
            delete item;
        m_Requests.clear();
        m_RequestSize.store(0);
    }
}

void ProceduralGenerationQueue::Integrate()
{
    // The budget is tested after an item is finished, so one call handles up to kIntegrationLimit
    // + 1 items: with a limit of 2, three. The rest stay for the next Update.
    int budget = kIntegrationLimit;
    while (m_IntegrationSize.load() != 0)
    {
        ProceduralWorkItem* item;
        {
            // Held only to take the item out, so the worker can hand over results during an
            // upload. From here on this function owns the item.
            Mutex::AutoLock lock(m_IntegrationLock);
            if (m_Integration.empty())
                return;
            item = m_Integration.front();
            m_Integration.pop_front();
            m_IntegrationSize.store(m_Integration.size());
        }
        for (auto& [texture, image] : item->outputImages)
            texture->UploadGeneratedImage(image);
        delete item;
        if (budget == 0)
            return;
        --budget;
    }
}

void ProceduralGenerationQueue::AppendPending(ProceduralMaterial& material)
{
    Mutex::AutoLock lock(m_PendingLock);
    // A material is listed once however often it is queued.
    if (std::find(m_Pending.begin(), m_Pending.end(), &material) == m_Pending.end())
        m_Pending.push_back(&material);
    m_PendingSize.store(m_Pending.size());
}

void ProceduralGenerationQueue::ApplyAndDropWaitingItem(ProceduralMaterial& material)
{
    {
        Mutex::AutoLock lock(m_WaitingLock);
        for (auto it = m_Waiting.begin(); it != m_Waiting.end(); ++it)
            if ((*it)->material == &material)
            {
                // The queued values go into the material before it becomes pending, so they are
                // there when it is loaded.
                for (const auto& [name, value] : (*it)->inputValues)
                    material.SetInputValue(name, value);
                delete *it;
                m_Waiting.erase(it);
                m_WaitingSize.store(m_Waiting.size());
                // The erased iterator cannot be advanced, so the loop has to end here. QueueInput
                // joins an existing item, so one match is expected.
                break;
            }
    }
    AppendPending(material);
}

// Stores a value where the next generation will find it. A material that is not linked takes it
// directly. Otherwise it joins the material's request, then its waiting item, then the material
// itself if that is still pending, and only failing all of these does it start a new waiting item.
// Values are keyed by name, so setting one input to 1 and then to 2 leaves one entry with 2.
void ProceduralGenerationQueue::QueueInput(ProceduralMaterial& material, const std::string& name,
                                           const SubstanceValue& value)
{
    if (material.HasFlag(ProceduralMaterial::kFlagUnusable))
        return;
    if (material.IsLinked() == nullptr)
    {
        material.SetInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_RequestLock);
        if (ProceduralWorkItem* item = FindItemOf(m_Requests, &material))
        {
            item->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_WaitingLock);
        if (ProceduralWorkItem* item = FindItemOf(m_Waiting, &material))
        {
            item->inputValues[name] = value;
            return;
        }
    }
    m_PendingLock.Lock();
    if (std::find(m_Pending.begin(), m_Pending.end(), &material) != m_Pending.end())
    {
        // Set under the pending lock, so RemovePending cannot take the material off the list
        // between the test and the write.
        material.SetInputValue(name, value);
        m_PendingLock.Unlock();
        return;
    }
    m_PendingLock.Unlock();
    ProceduralWorkItem* item = new ProceduralWorkItem;
    item->material = &material;
    item->inputValues[name] = value;
    Mutex::AutoLock lock(m_WaitingLock);
    m_Waiting.push_back(item);
    m_WaitingSize.store(m_Waiting.size());
}

void ProceduralGenerationQueue::QueueGeneration(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagUnusable))
        return;
    // Without linked data there is nothing to generate from, so the material is queued for loading
    // instead and any waiting inputs are applied to it.
    if (material.IsLinked() == nullptr)
    {
        const int behavior = material.GetLoadingBehavior();
        if (IsPlayMode() && (behavior == 0 || behavior == 5))
            material.AddFlags(ProceduralMaterial::kFlagDeferredLoad);
        if (!material.HasFlag(ProceduralMaterial::kFlagUnusable) && material.IsLinked() == nullptr)
            ApplyAndDropWaitingItem(material);
        return;
    }
    // The atomic size avoids taking the lock when there are no requests. An existing request is
    // enough, since QueueInput adds later values to it.
    if (m_RequestSize.load() != 0)
    {
        Mutex::AutoLock lock(m_RequestLock);
        if (FindItemOf(m_Requests, &material) != nullptr)
            return;
    }
    {
        Mutex::AutoLock lock(m_WaitingLock);
        for (auto it = m_Waiting.begin(); it != m_Waiting.end(); ++it)
            if ((*it)->material == &material)
            {
                // Both locks are held during the move, so no other thread can find the item in
                // both lists or in neither. The pointer is copied before erase invalidates the
                // iterator.
                Mutex::AutoLock requestLock(m_RequestLock);
                m_Requests.push_back(*it);
                m_Waiting.erase(it);
                m_WaitingSize.store(m_Waiting.size());
                m_RequestSize.store(m_Requests.size());
                return;
            }
    }
    AppendRequest(material);
}

void ProceduralGenerationQueue::AppendRequest(ProceduralMaterial& material)
{
    // The item carries no input values: it asks for a generation without changing any.
    ProceduralWorkItem* item = new ProceduralWorkItem;
    item->material = &material;
    Mutex::AutoLock lock(m_RequestLock);
    m_Requests.push_back(item);
    m_RequestSize.store(m_Requests.size());
}

void ProceduralGenerationQueue::QueueLoading(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagUnusable) || material.IsLinked() != nullptr)
        return;
    ApplyAndDropWaitingItem(material);
}

void ProceduralGenerationQueue::RegisterAnimated(ProceduralMaterial& material)
{
    if (!material.HasFlag(ProceduralMaterial::kFlagAnimated))
        return;
    Mutex::AutoLock lock(m_AnimatedLock);
    // A second entry would step the material twice in each Update.
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

// Takes the material out of every list and waits for the worker, so that the queue no longer
// refers to it on return. It can block while a generation runs. The flag set at the end makes a
// second call return at once.
void ProceduralGenerationQueue::RemoveMaterial(ProceduralMaterial& material)
{
    if (material.HasFlag(ProceduralMaterial::kFlagRemovedFromQueue))
        return;
    if (material.HasFlag(ProceduralMaterial::kFlagAnimated))
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        std::erase(m_Animated, &material);
    }
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        // Nothing else here takes the loading lock, but holding it makes the removal wait for
        // whoever does.
        Mutex::AutoLock loading(m_LoadingLock);
        Mutex::AutoLock pending(m_PendingLock);
        std::erase(m_Pending, &material);
        m_PendingSize.store(m_Pending.size());
    }
    {
        Mutex::AutoLock lock(m_WaitingLock);
        DeleteItemsOf(m_Waiting, &material, m_WaitingSize);
    }
    {
        Mutex::AutoLock lock(m_RequestLock);
        DeleteItemsOf(m_Requests, &material, m_RequestSize);
    }
    m_InProcessLock.Lock();
    // Linked data is compared rather than the material, because linked materials share one engine:
    // work on a sibling delays the removal too.
    while (m_InProcess != nullptr && m_InProcess->material->GetLinkedData() == material.GetLinkedData())
    {
        // Released while sleeping, because FinishItemInProcess needs this lock. Holding it would
        // make the wait endless.
        m_InProcessLock.Unlock();
        Sleep();
        m_InProcessLock.Lock();
    }
    m_InProcessLock.Unlock();
    {
        // Swept after the wait, since the item just finished by the worker has moved into this
        // list.
        Mutex::AutoLock lock(m_IntegrationLock);
        DeleteItemsOf(m_Integration, &material, m_IntegrationSize);
    }
    {
        Mutex::AutoLock lock(m_BeingLoadedLock);
        // Clearing the slot lets a loader learn through IsMaterialBeingLoaded that its material
        // was removed.
        if (m_BeingLoaded == &material)
            m_BeingLoaded = nullptr;
    }
    material.AddFlags(ProceduralMaterial::kFlagRemovedFromQueue);
}

void ProceduralGenerationQueue::RemoveTextureMaterial(ProceduralTexture& texture)
{
    if (ProceduralMaterial* material = texture.GetMaterial())
        RemoveMaterial(*material);
}

std::vector<ProceduralMaterial*> ProceduralGenerationQueue::CopyPending()
{
    Mutex::AutoLock pending(m_PendingLock);
    // Returns a copy, so the caller can work through it without the lock while the materials stay
    // listed as pending.
    return m_Pending;
}

void ProceduralGenerationQueue::RemovePending(const std::vector<ProceduralMaterial*>& materials)
{
    Mutex::AutoLock pending(m_PendingLock);
    // Removes only the materials given, so those queued after the copy was taken stay pending.
    std::erase_if(m_Pending, [&](ProceduralMaterial* m)
                  { return std::find(materials.begin(), materials.end(), m) != materials.end(); });
    m_PendingSize.store(m_Pending.size());
}

void ProceduralGenerationQueue::SetMaterialBeingLoaded(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_BeingLoadedLock);
    m_BeingLoaded = material;
}

bool ProceduralGenerationQueue::IsMaterialBeingLoaded(const ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_BeingLoadedLock);
    return m_BeingLoaded == material;
}

ProceduralWorkItem* ProceduralGenerationQueue::BeginNextRequest()
{
    Mutex::AutoLock requests(m_RequestLock);
    if (m_Requests.empty())
        return nullptr;
    // Taken while the request lock is still held, so RemoveMaterial, which checks the requests and
    // then the item in process, cannot miss an item between the two.
    Mutex::AutoLock inProcess(m_InProcessLock);
    m_InProcess = m_Requests.front();
    m_Requests.pop_front();
    m_RequestSize.store(m_Requests.size());
    m_HasInProcess.store(true);
    // The queue keeps the item: the worker hands it back through FinishItemInProcess and must not
    // delete it.
    return m_InProcess;
}

void ProceduralGenerationQueue::FinishItemInProcess()
{
    // Handed over before the in-process lock is released, so a removal that
    // stops waiting for the worker finds the item in the integration list.
    Mutex::AutoLock lock(m_InProcessLock);
    if (m_InProcess != nullptr)
        AppendIntegrationItem(m_InProcess);
    m_InProcess = nullptr;
    m_HasInProcess.store(false);
}

void ProceduralGenerationQueue::AppendIntegrationItem(ProceduralWorkItem* item)
{
    Mutex::AutoLock lock(m_IntegrationLock);
    m_Integration.push_back(item);
    m_IntegrationSize.store(m_Integration.size());
}

// These four read the atomic sizes without a lock, so a result may be out of date as soon as it is
// returned.
size_t ProceduralGenerationQueue::PendingCount() { return m_PendingSize.load(); }
size_t ProceduralGenerationQueue::WaitingCount() { return m_WaitingSize.load(); }
size_t ProceduralGenerationQueue::RequestCount() { return m_RequestSize.load(); }
size_t ProceduralGenerationQueue::IntegrationCount() { return m_IntegrationSize.load(); }

ProceduralWorkItem* ProceduralGenerationQueue::FindRequest(const ProceduralMaterial& material)
{
    Mutex::AutoLock lock(m_RequestLock);
    // The lock ends with the return and the queue still owns the item, so the pointer is good only
    // until the item is finished or removed.
    return FindItemOf(m_Requests, &material);
}

ProceduralWorkItem* ProceduralGenerationQueue::FindWaiting(const ProceduralMaterial& material)
{
    Mutex::AutoLock lock(m_WaitingLock);
    return FindItemOf(m_Waiting, &material);
}

ProceduralGenerationQueue* GetProceduralGenerationQueue() { return g_Queue; }

void SetProceduralGenerationQueue(ProceduralGenerationQueue* queue) { g_Queue = queue; }
