// The persistent manager's loading-thread half: objects read off the main
// thread wait in the pending list, outside the object table, until the main
// thread integrates them (enters them into the table and awakes them).

#include <algorithm>
#include <chrono>

#include "Platform/Managed/SafePoint.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Persistent/LoadingProgressSignal.h"
#include "Runtime/Persistent/LoadProgress.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"

namespace persistentmanagerthreaded_detail
{
// How long the loading thread waits between checks when no wake-up comes.
constexpr std::chrono::milliseconds kIntegrationPollInterval(100);

void StepProgress(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->Step();
}
}

using namespace persistentmanagerthreaded_detail;

// ---- the pending list ----

ThreadLoadedEntry& PersistentManager::AddThreadLoadedEntry(int32_t instanceID, Object* object)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    ThreadLoadedEntry& entry = m_Pending.Add(instanceID);
    entry.object = object;
    entry.classID = object != nullptr ? object->GetClassID() : 0;
    return entry;
}

void PersistentManager::UnlinkEntry(ThreadLoadedEntry& entry, int32_t& instanceID, Object*& object)
{
    instanceID = entry.instanceID;
    object = entry.object;
    m_Pending.Remove(entry);
    NotifyIfPendingEmpty();
}

void PersistentManager::NotifyIfPendingEmpty()
{
    if (!m_Pending.IsEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_DrainedMutex);
    ++m_DrainedGeneration;
    m_Drained.notify_all();
}

void PersistentManager::IntegrateEntry(Object* object)
{
    if (object != nullptr)
    {
        Mutex::AutoLock lock(GetObjectTableLock());
        Object::RegisterInObjectTable(object);
    }
    // Never awake an object while holding the integration mutex.
    m_IntegrationMutex.Unlock();
    if (object != nullptr)
        object->AwakeFromLoad(kThreadedLoadAwakeFromLoadMode);
}

// Pending IDs count too: a list that names an ID twice must not read it twice.
bool PersistentManager::IsInBatch(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_Batch.count(instanceID) != 0 || m_Pending.Find(instanceID) != nullptr;
}

void PersistentManager::ClearBatch()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_Batch.clear();
}

void PersistentManager::DropLoadedInstanceIDs(std::vector<int32_t>& instanceIDs, int32_t highestOldID)
{
    // IDs handed out after highestOldID are new: no object, pending or live, has them yet.
    auto isOld = [highestOldID](int32_t id) { return id != 0 && id <= highestOldID; };
    if (std::none_of(instanceIDs.begin(), instanceIDs.end(), isOld))
        return;
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int32_t& id : instanceIDs)
            if (isOld(id) && m_Pending.Find(id) != nullptr)
                id = 0;
    }
    Mutex::AutoLock lock(GetObjectTableLock());
    for (int32_t& id : instanceIDs)
        if (isOld(id) && Object::IDToPointer(id) != nullptr)
            id = 0;
}

bool PersistentManager::IsInstanceIDHeld(int32_t instanceID)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        if (m_Pending.Find(instanceID) != nullptr)
            return true;
    }
    Mutex::AutoLock lock(GetObjectTableLock());
    return Object::IDToPointer(instanceID) != nullptr;
}

void PersistentManager::RebindHeldInstanceIDs(int32_t fileIndex, const std::vector<int32_t>& locals,
                                              std::vector<int32_t>& instanceIDs)
{
    // Outside the range an object keeps the ID of an earlier read of the level;
    // while that earlier copy lives, the new copy would lose the object table's
    // slot to it and never be freed, so it takes an ID of its own.
    for (size_t i = 0; i < locals.size(); ++i)
    {
        int32_t& id = instanceIDs[i];
        if (id == 0 || m_Remapper->IsInActiveRange(id) || !IsInstanceIDHeld(id))
            continue;
        m_Remapper->RemoveInstanceID(id);
        id = FileAndLocalIDToInstanceID(FileAndLocalID{fileIndex, locals[i]});
    }
}

// ---- loading thread ----

Object* PersistentManager::ReadObjectThreaded(SerializedFile& file, int32_t localID, int32_t instanceID,
                                              bool persistent, LoadProgress* progress)
{
    // Published before its fields are read: a reference back to it met during
    // the read (its own, or of an object it loads) must find it.
    Object* object = file.CreateObject(localID, instanceID, kCreateObjectFromNonMainThread);
    ThreadLoadedEntry& entry = AddThreadLoadedEntry(instanceID, object);
    if (object != nullptr)
    {
        // Script objects made by the read are linked up before a collection may run:
        // it waits meanwhile. The integration mutex above stays outside this scope.
        // One scope spans the read and the threaded awake: entering it costs locks.
        managed::ObjectReadScope scriptObjects;
        bool typeTreeChanged = false;
        file.ReadObject(localID, instanceID, kCreateObjectFromNonMainThread, persistent, typeTreeChanged, object);
        StepProgress(progress);
        object->AwakeFromLoadThreaded();
    }
    else
    {
        StepProgress(progress);
    }
    // Published last: the main thread takes only completed entries.
    entry.completed.store(true, std::memory_order_release);
    return object;
}

Object* PersistentManager::LoadObjectThreaded(int32_t instanceID)
{
    Mutex::AutoLock lock(m_MainMutex);
    // The main thread may have loaded it since the caller looked; a second read
    // would make a second object with the same ID.
    if (Object* loaded = Object::IDToPointerLocked(instanceID))
        return loaded;
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        if (ThreadLoadedEntry* pending = m_Pending.Find(instanceID))
            return pending->object;
    }
    FileAndLocalID pair;
    SerializedFile* file = OpenFileOfObject(instanceID, pair);
    if (file == nullptr)
        return nullptr;
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_Batch.insert(instanceID);
    }
    // Objects of a level file read with the pre-allocated range belong to the scene.
    bool persistent = !m_Remapper->IsInActiveRange(instanceID);
    PushActiveFile(pair.fileIndex);
    Object* object = ReadObjectThreaded(*file, pair.localID, instanceID, persistent, nullptr);
    PopActiveFile();
    return object;
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    Mutex::AutoLock lock(m_MainMutex);
    std::vector<int32_t> ids(instanceIDs, instanceIDs + count);
    DropLoadedInstanceIDs(ids);
    for (int32_t id : ids)
    {
        FileAndLocalID pair;
        SerializedFile* file = nullptr;
        if (id != 0 && !IsInBatch(id) && InstanceIDToFileAndLocalID(id, pair))
            file = OpenObjectFile(pair.fileIndex);
        if (file == nullptr)
        {
            StepProgress(progress);
            continue;
        }
        PushActiveFile(pair.fileIndex);
        ReadObjectThreaded(*file, pair.localID, id, true, progress);
        PopActiveFile();
    }
    ClearBatch();
}

bool PersistentManager::LoadFileThreaded(const std::string& path, const int32_t* localIDs,
                                         std::vector<int32_t>& instanceIDs, int32_t count, bool useRange,
                                         LoadProgress* progress)
{
    Mutex::AutoLock lock(m_MainMutex);
    int32_t index = FindOrAddPathIndex(path, true);
    SerializedFile* file = index == -1 ? nullptr : OpenObjectFile(index);
    if (file == nullptr)
        return true;

    std::vector<int32_t> locals;
    if (count == -1)
    {
        file->GetAllFileIDs(locals);
        if (progress != nullptr)
            progress->AddItems(static_cast<float>(locals.size()));
    }
    else if (count > 0 && localIDs != nullptr)
    {
        locals.assign(localIDs, localIDs + count);
    }
    instanceIDs.assign(locals.size(), 0);

    bool rangeOpen = false;
    if (useRange)
    {
        int32_t highest = 0;
        for (int32_t local : locals)
            highest = std::max(highest, local);
        // When the range would overflow, the objects take the ordinary mapping.
        rangeOpen = m_Remapper->OpenRange(index, highest);
        for (size_t i = 0; i < locals.size(); ++i)
            instanceIDs[i] = FileAndLocalIDToInstanceID(FileAndLocalID{index, locals[i]});
        RebindHeldInstanceIDs(index, locals, instanceIDs);
    }
    else
    {
        int32_t highestOldID = m_Remapper->GetHighestID();
        for (size_t i = 0; i < locals.size(); ++i)
            instanceIDs[i] = FileAndLocalIDToInstanceID(FileAndLocalID{index, locals[i]});
        DropLoadedInstanceIDs(instanceIDs, highestOldID);
    }

    PushActiveFile(index);
    for (size_t i = 0; i < locals.size(); ++i)
    {
        if (instanceIDs[i] == 0 || IsInBatch(instanceIDs[i]))
            StepProgress(progress);
        else
            ReadObjectThreaded(*file, locals[i], instanceIDs[i], !useRange, progress);
    }
    PopActiveFile();
    ClearBatch();
    if (rangeOpen)
        m_Remapper->CloseRange();
    return false;
}

void PersistentManager::WaitForIntegration()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        m_AllowIntegration.store(true);
    }
    // A main thread finishing all loading now integrates at once.
    SignalLoadingProgress();
    for (;;)
    {
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> drainedLock(m_DrainedMutex);
            generation = m_DrainedGeneration;
        }
        {
            Mutex::AutoLock lock(m_IntegrationMutex);
            if (m_Pending.IsEmpty())
                break;
        }
        std::unique_lock<std::mutex> drainedLock(m_DrainedMutex);
        m_Drained.wait_for(drainedLock, kIntegrationPollInterval,
                           [&] { return m_DrainedGeneration != generation; });
    }
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_AllowIntegration.store(false);
}

void PersistentManager::ExtractThreadLoadedObjects(AwakeFromLoadQueue& queue)
{
    // The main mutex keeps loading-thread reads out while their entries are freed.
    Mutex::AutoLock lock(m_MainMutex);
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    queue.Reserve(m_Pending.GetCount());
    m_Pending.ForEach([&](ThreadLoadedEntry& entry) {
        if (entry.object != nullptr)
            queue.Add(*entry.object, entry.instanceID, entry.classID);
    });
    m_Pending.Clear();
    NotifyIfPendingEmpty();
}

// ---- main thread ----

void PersistentManager::IntegrateThreadedObjects(float budgetSeconds)
{
    if (!m_AllowIntegration.load() || !m_IntegrationMutex.TryLock())
        return;
    if (m_Pending.IsEmpty() || !m_AllowIntegration.load())
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    ReserveObjectTable(static_cast<int64_t>(m_Pending.GetCount()));
    double start = m_TimeSinceStartup();
    for (;;)
    {
        ThreadLoadedEntry& first = *m_Pending.GetFirst();
        if (!first.completed.load(std::memory_order_acquire))
        {
            ErrorString("Stalling Integration because ThreadAwake for object is not completed");
            m_IntegrationMutex.Unlock();
            return;
        }
        int32_t instanceID = 0;
        Object* object = nullptr;
        UnlinkEntry(first, instanceID, object);
        IntegrateEntry(object);
        if (!m_AllowIntegration.load() || !m_IntegrationMutex.TryLock())
            return;
        double now = m_TimeSinceStartup();
        if (m_Pending.IsEmpty() || now - start > budgetSeconds)
        {
            m_IntegrationMutex.Unlock();
            return;
        }
    }
}

Object* PersistentManager::TakeThreadLoadedObject(int32_t instanceID)
{
    m_IntegrationMutex.Lock();
    ThreadLoadedEntry* found = m_Pending.Find(instanceID);
    if (found == nullptr)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!found->completed.load(std::memory_order_acquire))
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    int32_t id = 0;
    Object* object = nullptr;
    UnlinkEntry(*found, id, object);
    IntegrateEntry(object);
    return object;
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeFromLoadQueue queue;
    ExtractThreadLoadedObjects(queue);
    queue.RegisterInObjectTable();
    queue.AwakeFromLoad(kThreadedLoadAwakeFromLoadMode);
}

void PersistentManager::AwakeQueuedObjects(AwakeFromLoadQueue& queue)
{
    queue.AwakeFromLoad(kThreadedLoadAwakeFromLoadMode);
}

// ---- any thread ----

bool PersistentManager::HasObjectsToIntegrate()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_Pending.IsEmpty();
}

bool PersistentManager::IsThreadLoadPending(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_Pending.Find(instanceID) != nullptr || m_Batch.count(instanceID) != 0;
}

Object* PersistentManager::FindThreadLoadedObject(int32_t instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    ThreadLoadedEntry* found = m_Pending.Find(instanceID);
    return found != nullptr ? found->object : nullptr;
}
