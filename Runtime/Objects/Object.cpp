/*
 * Carries an engine object from construction through ID assignment, look-up and events to
 * deletion. One table maps instance IDs to objects under one lock; some functions here take that
 * lock, while others rely on the caller holding it or on running on the main thread. A look-up
 * that misses the table can go on to the installed persistent source, but only for positive IDs,
 * since run-time IDs are negative. Deletion cleans up while the object is still whole, then
 * destroys it, then frees its memory.
 */
#include "Runtime/Objects/Object.h"

#include <algorithm>

#include "Runtime/Core/BaseAllocator.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Objects/ScriptingWrapperHooks.h"
#include "Runtime/Serialize/PersistentReferences.h"

// Node of an object's singly linked event list. The callback and userData together identify an
// entry, so one callback can be registered with several different userData values.
struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback callback;
};

namespace object_detail
{
// Sized for large scenes so that loading them does not rebuild the table.
constexpr int kInitialObjectTableBuckets = 0x20000;
constexpr int kFirstRuntimeInstanceIDCounter = -10;
constexpr int kReservedRuntimeInstanceIDCounter = -10000;

// The last run-time ID handed out, guarded by the object table lock. It is lowered before use, so
// the start of -10 gives -12 first. Steps of 2 keep every ID even, which leaves bit 0 free for the
// LazyPtr tag.
int gRuntimeInstanceIDCounter = kFirstRuntimeInstanceIDCounter;
bool gDisableImmediateDestruction = false;
PersistentObjectSource* gPersistentObjectSource = nullptr;
ScriptingWrapperHooks gScriptingWrapperHooks;

// Event entries come from a pool instead of the general heap; main thread only.
MemoryPool& EventEntryPool()
{
    // Created on first use and never deleted, so entries can still be returned to it while static
    // objects are being destroyed.
    static MemoryPool* pool = [] {
        MemoryPool* created = new MemoryPool(true, "EventManager", sizeof(EventEntry), 4096, kMemPoolAlloc);
        RegisterMemoryPool(created);
        return created;
    }();
    return *pool;
}

int NextRuntimeInstanceID()
{
    gRuntimeInstanceIDCounter -= 2;
    return gRuntimeInstanceIDCounter;
}
}

using namespace object_detail;

IDToObjectMap& GetObjectTable()
{
    static IDToObjectMap* table = new IDToObjectMap(kInitialObjectTableBuckets);
    return *table;
}

Mutex& GetObjectTableLock()
{
    static Mutex* lock = new Mutex();
    return *lock;
}

void ReserveObjectTable(int64_t additionalObjects)
{
    Mutex::AutoLock lock(GetObjectTableLock());
    IDToObjectMap& table = GetObjectTable();
    // Reserve takes a total, not an increment: 1000 live objects and 500 to come ask for 1500.
    table.Reserve(table.GetLiveCount() + additionalObjects);
}

// Pair with UnlockObjectCreation. Between the two calls a caller may use the functions that expect
// the lock to be held, such as RegisterInObjectTable and DeleteObjectUnlocked.
void LockObjectCreation()
{
    GetObjectTableLock().Lock();
}

void UnlockObjectCreation()
{
    GetObjectTableLock().Unlock();
}

void SetPersistentObjectSource(PersistentObjectSource* source)
{
    gPersistentObjectSource = source;
}

PersistentObjectSource* GetPersistentObjectSource()
{
    return gPersistentObjectSource;
}

void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks)
{
    // Any hook may be null; the code here tests each one before calling it.
    gScriptingWrapperHooks = hooks;
}

const ScriptingWrapperHooks& GetScriptingWrapperHooks()
{
    return gScriptingWrapperHooks;
}

// ---- construction ----

Object::Object(MemoryLabel label)
{
    // Only the label is known now. A virtual call in this constructor would report Object's own
    // class, so the class ID bits are stamped later, when the object gets its instance ID.
    m_Flags = static_cast<uint32_t>(label) & kMemoryLabelMask;
    BaseAllocator* allocator = GetMemoryManager().GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->FindBlockHeader(this) != nullptr)
        m_Flags |= kAllocatorBlockBit;
}

Object::~Object()
{
    if (m_ManagedWrapper != nullptr)
        SetManagedReference(nullptr);
    // Frees the entries without calling them. The will-destroy event comes from
    // CleanupBeforeDelete, so an object destroyed without that step sends none.
    FreeEventList();
}

void Object::SetHideFlags(int flags)
{
    SetHideFlagsBits(flags);
}

void Object::SetHideFlagsBits(int flags)
{
    // Four bits are kept, at bits 15 to 18: flags of 5 become 0x28000, and 0x15 stores the same 5
    // because higher bits are dropped.
    m_Flags = (m_Flags & ~kHideFlagsMask) | ((static_cast<uint32_t>(flags) & 0xF) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~kPersistentBit;
}

void Object::SetClassIDBits(int classID)
{
    // The class ID fills the top 12 bits, so 114 (0x72) becomes 0x07200000. GetClassID relies on
    // nothing lying above it and only shifts.
    m_Flags = (m_Flags & ~kClassIDMask) | ((static_cast<uint32_t>(classID) & 0xFFF) << kClassIDShift);
}

const char* Object::GetClassName() const
{
    return ClassIDToString(GetClassID()).c_str();
}

void Object::SetManagedReference(ScriptingObject* wrapper)
{
    const ScriptingWrapperHooks& hooks = gScriptingWrapperHooks;
    if (wrapper != nullptr)
    {
        m_ManagedWrapper = wrapper;
        m_ManagedHandle = hooks.gcHandleNew ? hooks.gcHandleNew(wrapper) : 0;
        return;
    }
    // Detaching first cuts the wrapper's cached pointer to this object, while the wrapper is still
    // known, and then releases the GC handle. A handle of 0 means there is none to free.
    if (m_ManagedWrapper != nullptr && hooks.clearCachedPtr)
        hooks.clearCachedPtr(m_ManagedWrapper);
    if (m_ManagedHandle != 0 && hooks.gcHandleFree)
        hooks.gcHandleFree(m_ManagedHandle);
    m_ManagedWrapper = nullptr;
    m_ManagedHandle = 0;
}

// ---- events ----

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    EventEntry* entry = static_cast<EventEntry*>(EventEntryPool().Allocate());
    if (entry == nullptr)
        return;
    entry->userData = userData;
    entry->callback = callback;
    // New entries go to the front, so the latest one added is called first, and one added by a
    // running callback is not reached in that pass. Duplicates are kept as separate entries.
    entry->next = m_EventList;
    m_EventList = entry;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    // Walking the links rather than the entries lets the head be removed like any other. Only the
    // first match goes, so a pair added twice needs two removals.
    for (EventEntry** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            EventEntryPool().Deallocate(entry);
            return;
        }
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const EventEntry* entry = m_EventList; entry != nullptr; entry = entry->next)
        if (entry->callback == callback && entry->userData == userData)
            return true;
    return false;
}

void Object::InvokeEvent(int eventIndex)
{
    EventEntry* entry = m_EventList;
    while (entry != nullptr)
    {
        // Read on first: the callback may remove its own entry.
        EventEntry* next = entry->next;
        entry->callback(entry->userData, this, eventIndex);
        entry = next;
    }
}

void Object::FreeEventList()
{
    while (m_EventList != nullptr)
    {
        EventEntry* next = m_EventList->next;
        EventEntryPool().Deallocate(m_EventList);
        m_EventList = next;
    }
}

// ---- instance IDs and the table ----

void Object::AllocateInstanceID(Object* object)
{
    // The lock spans both the counter and the insertion, so two threads cannot draw the same ID.
    // The class bits are set before the object enters the table because enumeration filters on
    // them.
    Mutex::AutoLock lock(GetObjectTableLock());
    object->m_InstanceID = NextRuntimeInstanceID();
    object->SetClassIDBits(object->GetClassIDVirtual());
    GetObjectTable().Insert(object->m_InstanceID, object);
}

void Object::RegisterInObjectTable(Object* object)
{
    // Uses the ID the object already holds, so SetInstanceIDAndClass has to come first.
    GetObjectTable().Insert(object->m_InstanceID, object);
}

void Object::SetInstanceIDAndClass(int instanceID)
{
    m_InstanceID = instanceID;
    SetClassIDBits(GetClassIDVirtual());
}

Object* Object::IDToPointer(int instanceID)
{
    return GetObjectTable().Find(instanceID);
}

Object* Object::IDToPointerLocked(int instanceID)
{
    Mutex::AutoLock lock(GetObjectTableLock());
    return GetObjectTable().Find(instanceID);
}

void Object::ClearLiveInstanceIDs(int* instanceIDs, int count)
{
    // Keeps only the IDs that still have to be loaded, without moving them: with 4 live and 6 not,
    // {4, 6} becomes {0, 6}. Takes no lock.
    for (int i = 0; i < count; ++i)
        if (instanceIDs[i] != 0 && IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

void ResetRuntimeInstanceIDCounter()
{
    Mutex::AutoLock lock(GetObjectTableLock());
    // A counter already at -10000 or lower stays put; raising it from -12000, say, would hand out
    // IDs again that are already taken.
    if (gRuntimeInstanceIDCounter >= -9999)
        gRuntimeInstanceIDCounter = kReservedRuntimeInstanceIDCounter;
}

int TakeRuntimeInstanceIDUnlocked()
{
    return NextRuntimeInstanceID();
}

Object* ResolveInstanceID(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = GetObjectTable().Find(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

Object* LoadObjectByInstanceID(int instanceID)
{
    if (instanceID <= 0 || gPersistentObjectSource == nullptr)
        return nullptr;
    return gPersistentObjectSource->LoadObjectByInstanceID(instanceID);
}

Object* InstanceIDToObjectThreadSafe(int instanceID)
{
    // The main thread may read the table without the lock because no other thread changes it.
    // Elsewhere the lock covers just the look-up and is released before the threaded load starts.
    if (CurrentThreadIsMainThread())
        return ResolveInstanceID(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointerLocked(instanceID))
        return object;
    if (instanceID < 0 || gPersistentObjectSource == nullptr)
        return nullptr;
    return gPersistentObjectSource->LoadObjectThreaded(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
    if (instanceID == 0)
        return false;
    if (Object::IDToPointer(instanceID) != nullptr)
        return true;
    // Asks the source whether a load is possible but does not start one, unlike ResolveInstanceID.
    if (instanceID < 0 || gPersistentObjectSource == nullptr)
        return false;
    return gPersistentObjectSource->IsInstanceIDLoadable(instanceID);
}

void InstanceIDToLocalFileReference(int instanceID, int& fileIndex, int& localID)
{
    ConvertInstanceIDToLocalFileReference(instanceID, fileIndex, localID);
}

int LocalFileReferenceToInstanceID(int fileIndex, int localID)
{
    return ConvertLocalFileReferenceToInstanceID(fileIndex, localID);
}

// ---- enumeration ----

int Object::FindInstanceIDsOfType(int classID, std::vector<int>* output, bool sorted)
{
    int count = 0;
    GetObjectTable().ForEach([&](int id, Object* object) {
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), classID))
            return;
        ++count;
        if (output)
            output->push_back(id);
    });
    // Results are appended, so only the new tail is sorted: with 3 IDs already in the vector and 2
    // found, the first 3 keep their places. A null output just counts.
    if (output && sorted && count > 0)
        std::sort(output->end() - count, output->end());
    return count;
}

int Object::FindObjectsOfType(int classID, std::vector<Object*>* output, bool sorted)
{
    int count = 0;
    GetObjectTable().ForEach([&](int, Object* object) {
        if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), classID))
            return;
        ++count;
        if (output)
            output->push_back(object);
    });
    // Ascending signed IDs put run-time objects before loaded ones, and newer run-time objects
    // before older ones, as -14 sorts below -12.
    if (output && sorted && count > 0)
        std::sort(output->end() - count, output->end(),
                  [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return count;
}

// ---- deletion ----

void Object::CleanupBeforeDelete()
{
    // Tests the stamped class bits, so the class ID must have been set by now.
    if (IsDerivedFrom(kComponentClassID))
        AdvanceComponentListVersion();
    if (m_EventList != nullptr)
    {
        // Sent before the table entry and the ID go, so a callback can still read the sender's ID.
        InvokeEvent(kWillDestroyEvent);
        FreeEventList();
    }
    // Another object may own this ID in the table (this one's registration was refused): only
    // this object's own entry leaves, so the owner stays findable.
    if (GetObjectTable().Find(m_InstanceID) == this)
        GetObjectTable().Erase(m_InstanceID);
    m_InstanceID = 0;
}

void* AllocateObjectMemory(size_t size, size_t alignment, MemoryLabel label)
{
    // A type's own alignment can raise the default but not lower it.
    return NewWithLabel(size, label, true, std::max<size_t>(alignment, kDefaultMemoryAlignment));
}

void FreeObjectMemory(void* block, MemoryLabel label)
{
    DeleteWithLabel(block, label);
}

void DeleteObjectMemory(Object* object)
{
    if (object == nullptr)
        return;
    // The label lives in the object's flags, so it is copied out before the destructor ends the
    // object's life.
    MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    DeleteWithLabel(object, label);
}

void DeleteObjectUnlocked(Object* object)
{
    if (object == nullptr)
        return;
    // Must precede the destructor: callbacks receive the object as sender and need its derived
    // parts intact.
    object->CleanupBeforeDelete();
    DeleteObjectMemory(object);
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // Held through the will-destroy callbacks, the destructor and the free.
    Mutex::AutoLock lock(GetObjectTableLock());
    DeleteObjectUnlocked(object);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    // Unbinding needs the instance ID, which the cleanup sets to 0, and it runs before the table
    // lock is taken.
    if (object->IsPersistent() && gPersistentObjectSource != nullptr)
        gPersistentObjectSource->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    Mutex::AutoLock lock(GetObjectTableLock());
    DeleteObjectUnlocked(object);
}

void DestroyObjectByInstanceID(int instanceID)
{
    // Runs even when no live object has this ID. The look-up comes afterwards, under the lock, and
    // a null result is ignored by the delete.
    if (gPersistentObjectSource != nullptr)
        gPersistentObjectSource->MakeObjectUnpersistent(instanceID, 0);
    Mutex::AutoLock lock(GetObjectTableLock());
    DeleteObjectUnlocked(GetObjectTable().Find(instanceID));
}

// ---- managed side ----

bool IsNativeObjectAlive(ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return false;
    const ScriptingWrapperHooks& hooks = gScriptingWrapperHooks;
    // A cached native pointer settles the question at once. Otherwise the ID is resolved, which
    // may load the object; a MonoBehaviour found that way still counts as not alive. Without the
    // ID hook the ID is 0 and the answer is false.
    if (hooks.wrapperToCachedPtr && hooks.wrapperToCachedPtr(wrapper) != nullptr)
        return true;
    int instanceID = hooks.wrapperToInstanceID ? hooks.wrapperToInstanceID(wrapper) : 0;
    Object* object = ResolveInstanceID(instanceID);
    return object != nullptr && object->GetClassID() != kMonoBehaviourClassID;
}

bool CompareBaseObjects(ScriptingObject* a, ScriptingObject* b)
{
    bool aAlive = IsNativeObjectAlive(a);
    bool bAlive = IsNativeObjectAlive(b);
    // Two wrappers that are null or dead compare equal, and a dead one never equals a live one.
    // Only two live wrappers go on to the ID comparison, so separate wrappers of one object match.
    if (!aAlive || !bAlive)
        return aAlive == bAlive;
    const ScriptingWrapperHooks& hooks = gScriptingWrapperHooks;
    if (hooks.wrapperToInstanceID == nullptr)
        return a == b;
    return hooks.wrapperToInstanceID(a) == hooks.wrapperToInstanceID(b);
}

void SetDisableImmediateDestruction(bool disable)
{
    gDisableImmediateDestruction = disable;
}

bool GetDisableImmediateDestruction()
{
    return gDisableImmediateDestruction;
}

bool IsPlayMode()
{
    return true;
}
