#pragma once
// Object: the root of every engine class. It carries its instance ID, a packed
// flags word (memory label, hide flags, persistent bit, class ID), an event
// list and the link to its managed wrapper. This header also declares the
// object table (instance ID -> live object) and the class registry queries.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassIDs.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;
class RemapPPtrTransfer;
struct TypeRecord;
struct EventEntry;
class Object;

// How Object::CreateByClassID registers the new object in the object table.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,       // register under ObjectTableLock
    kCreateObjectFromNonMainThread = 1, // do not register; the caller registers it later
    kCreateObjectDefaultNoLock = 2, // register; the caller holds ObjectTableLock
};

// Makes a new instance of one class with the given label and instance ID 0;
// null for abstract classes.
typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);

// Called for each event of an object's event list.
typedef void (*ObjectEventCallback)(void* userData, Object* sender, int eventIndex);

enum ObjectEvent
{
    kWillDestroyEvent = 2,
};

// The script-level wrapper object; opaque to the engine core.
struct ScriptingObject;

class Object
{
public:
    static constexpr int kClassID = kObjectClassID;

    explicit Object(MemoryLabel label);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in their slot order.
    virtual int ReleaseMainThreadResources() { return 0; }
    virtual void AwakeFromLoad(AwakeFromLoadMode mode) { (void)mode; }
    // Runs on the loading thread right after a threaded read.
    virtual void AwakeFromLoadThreaded() {}
    virtual void ClearLoadedData() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    virtual void ResetToContextDefaults() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) { (void)name; }
    virtual bool SkipInUnusedAssetScan() const { return false; }
    virtual void SetHideFlags(int flags);
    virtual size_t GetRuntimeMemorySize() const { return 0; }
    virtual int GetClassIDVirtual() const { return kClassID; }
    virtual bool IsScriptComponent() const { return false; }
    // The four transfer kinds. Object itself contributes no fields.
    virtual void TransferWrite(BinaryWriteTransfer& transfer) { (void)transfer; }
    virtual void TransferRead(BinaryReadTransfer& transfer) { (void)transfer; }
    virtual void TransferRemapPPtrs(RemapPPtrTransfer& transfer) { (void)transfer; }
    virtual void TransferTypeTree(TypeTreeTransfer& transfer) { (void)transfer; }

    int GetInstanceID() const { return m_InstanceID; }
    // The class ID recorded when the object got its instance ID.
    int GetClassID() const { return static_cast<int>(m_Flags >> kClassIDShift); }
    MemoryLabel GetMemoryLabel() const { return static_cast<MemoryLabel>(m_Flags & kMemoryLabelMask); }
    bool IsAllocatorBlock() const { return (m_Flags & kAllocatorBlockBit) != 0; }
    int GetHideFlags() const { return static_cast<int>((m_Flags >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The class name of the object's class ID.
    const char* GetClassName() const;
    bool IsDerivedFrom(int classID) const;

    // Attaches a wrapper (with a new GC handle) or, with null, detaches it.
    void SetManagedReference(ScriptingObject* wrapper);
    ScriptingObject* GetManagedReference() const { return m_ManagedWrapper; }
    uint32_t GetManagedHandle() const { return m_ManagedHandle; }

    // Events: entries are called front to back; a callback may remove its own entry.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvent(int eventIndex);

    // Instance IDs and the object table.
    static void AllocateInstanceID(Object* object);
    // The caller holds ObjectTableLock; an ID already present keeps its entry.
    static void RegisterInObjectTable(Object* object);
    static Object* IDToPointer(int instanceID);
    static Object* IDToPointerLocked(int instanceID);
    static void ClearLiveInstanceIDs(int* instanceIDs, int count);
    // Takes the given ID and stamps the class-ID bits; used by creation with a known ID.
    void SetInstanceIDAndClass(int instanceID);

    // Will-destroy event, event list freed, table entry erased, instance ID cleared.
    // The caller holds ObjectTableLock.
    void CleanupBeforeDelete();

    // Enumeration of live objects whose class is or derives from classID.
    static int FindInstanceIDsOfType(int classID, std::vector<int>* output, bool sorted);
    static int FindObjectsOfType(int classID, std::vector<Object*>* output, bool sorted);

    // Class registry (ClassRegistry.cpp).
    static void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                              bool isAbstract);
    static const TypeRecord* GetTypeRecord(int classID);
    static Object* CreateByClassID(int classID, int instanceID, MemoryLabel label, ObjectCreationMode mode);
    static void FindAllDerivedClasses(int classID, std::vector<int>& output, bool onlyNonAbstract);
    static const std::string& ClassIDToString(int classID);
    static int StringToClassID(const char* name);
    static int StringToClassID(const std::string& name) { return StringToClassID(name.c_str()); }
    static int GetSuperClassID(int classID);

protected:
    void SetHideFlagsBits(int flags);

private:
    static constexpr uint32_t kMemoryLabelMask = 0x1FFF;
    static constexpr uint32_t kAllocatorBlockBit = 1u << 13;
    static constexpr int kHideFlagsShift = 15;
    static constexpr uint32_t kHideFlagsMask = 0xFu << kHideFlagsShift;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr int kClassIDShift = 20;
    static constexpr uint32_t kClassIDMask = 0xFFFu << kClassIDShift;

    void SetClassIDBits(int classID);
    void FreeEventList();

    int m_InstanceID = 0;
    uint32_t m_Flags = 0;
    EventEntry* m_EventList = nullptr;
    uint32_t m_ManagedHandle = 0;
    ScriptingObject* m_ManagedWrapper = nullptr;
};

// Object table lock, for other modules (object integration, wrapper creation).
void LockObjectCreation();
void UnlockObjectCreation();

// Run-time instance IDs count down by 2 from -12; after the global managers
// are loaded this moves the counter to -10000 (next ID -10002), once.
void ResetRuntimeInstanceIDCounter();

// Resolves an instance ID: 0 -> null, a live object from the table (no lock),
// else the persistent manager's load. Main thread.
Object* ResolveInstanceID(int instanceID);
// Null for IDs of 0 or below (run-time objects cannot be loaded).
Object* LoadObjectByInstanceID(int instanceID);
// Off the main thread: a locked lookup, then a threaded load.
Object* InstanceIDToObjectThreadSafe(int instanceID);
// In the table with a non-null object, or loadable from its file.
bool IsObjectAvailable(int instanceID);
// File-relative references, through the persistent manager's conversion.
void InstanceIDToLocalFileReference(int instanceID, int& fileIndex, int& localID);
int LocalFileReferenceToInstanceID(int fileIndex, int localID);

// Deletion. Deleting null does nothing.
void DeleteObjectUnlocked(Object* object);
void DeleteObject(Object* object);
// Unbinds a persistent object from its file (which forgets it), then deletes it.
void DestroySingleObject(Object* object);
// Unbinds the ID from its file (which keeps the object), then deletes the live object.
void DestroyObjectByInstanceID(int instanceID);
// For an object that never entered the table: destructor and free only.
void DeleteObjectMemory(Object* object);

// Managed-side queries (scripting bridge).
bool IsNativeObjectAlive(ScriptingObject* wrapper);
bool CompareBaseObjects(ScriptingObject* a, ScriptingObject* b);

// Set around physics contact callbacks and animation events; callers save and restore it.
void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Always true in this system.
bool IsPlayMode();

// The derived-from bitset built at start-up: one row of bits per class,
// in static storage so that a look-up needs no guard.
enum { kDerivedFromWordsPerClass = (kClassCount + 63) / 64 };
extern uint64_t gDerivedFromBits[kClassCount][kDerivedFromWordsPerClass];

// Kind-of test through the derived-from bitset; false for IDs out of range.
inline bool IsDerivedFromClassID(int derivedClassID, int baseClassID)
{
    if (static_cast<unsigned>(derivedClassID) >= unsigned(kClassCount) ||
        static_cast<unsigned>(baseClassID) >= unsigned(kClassCount))
        return false;
    return ((gDerivedFromBits[derivedClassID][baseClassID >> 6] >> (baseClassID & 63)) & 1u) != 0;
}

inline bool Object::IsDerivedFrom(int classID) const
{
    return IsDerivedFromClassID(GetClassID(), classID);
}

void* AllocateObjectMemory(size_t size, size_t alignment, MemoryLabel label);
void FreeObjectMemory(void* block, MemoryLabel label);

template <class T>
T* NewObjectOfClass(MemoryLabel label)
{
    void* block = AllocateObjectMemory(sizeof(T), alignof(T), label);
    if (block == nullptr)
        return nullptr;
    try
    {
        return new (block) T(label);
    }
    catch (...)
    {
        FreeObjectMemory(block, label);
        throw;
    }
}

// Factory of a concrete class: allocate with the label (16-byte aligned) and construct.
template <class T>
Object* ProduceObject(MemoryLabel label, ObjectCreationMode)
{
    return NewObjectOfClass<T>(label);
}
