// Feeds arbitrary bytes to the serialized-file reader as a memory file of the
// persistent manager, then loads every object it lists and resolves the
// references they hold. Any crash, sanitizer report or leak is a finding.

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"

namespace
{
constexpr int kFuzzClassID = 10;
const char* const kFuzzPath = "fuzz/input.assets";

// A stored object with the kinds of fields engine classes read.
class FuzzObject : public Object
{
public:
    explicit FuzzObject(MemoryLabel label) : Object(label) {}
    int GetClassIDVirtual() const override { return kFuzzClassID; }
    void TransferRead(BinaryReadTransfer& transfer) override
    {
        transfer.Transfer(m_Value);
        transfer.TransferString(m_Name);
        transfer.Align();
        transfer.TransferVectorOfValues(m_Values);
        transfer.TransferPPtr(m_Reference);
        transfer.TransferStringVector(m_Names);
        transfer.Transfer(m_Flag);
        transfer.Align();
    }

    int32_t m_Value = 0;
    std::string m_Name;
    std::vector<float> m_Values;
    int32_t m_Reference = 0;
    std::vector<std::string> m_Names;
    bool m_Flag = false;
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    CallClassRegisterCallbacks();
    Object::RegisterClass(kFuzzClassID, kObjectClassID, "FuzzObject", sizeof(FuzzObject), ProduceObject<FuzzObject>,
                          false);
    BuildDerivedFromBitset();
    CreatePersistentManager();
}

// Other classes read their own fields with their own checks; the target keeps
// to the reader and the fuzz class.
bool IsFuzzObject(PersistentManager& pm, int32_t instanceID)
{
    FileAndLocalID pair;
    pm.Lock();
    bool fuzzClass = false;
    if (pm.InstanceIDToFileAndLocalID(instanceID, pair))
        if (SerializedFile* file = pm.OpenObjectFile(pair.fileIndex))
            fuzzClass = file->GetClassIDForLocalID(pair.localID) == kFuzzClassID;
    pm.Unlock();
    return fuzzClass;
}

// Deletes the objects loaded from the input. Walking the whole object table
// (over a hundred thousand buckets) would cost more than the read itself, so
// that happens only when something else was left alive.
void DeleteLoadedObjects(PersistentManager& pm, int liveBefore)
{
    std::set<int32_t> loaded;
    pm.GetLoadedInstanceIDsOfFile(kFuzzPath, loaded);
    for (int32_t instanceID : loaded)
        if (Object* object = Object::IDToPointer(instanceID))
            DeleteObject(object);
    if (GetObjectTable().GetLiveCount() <= liveBefore)
        return;
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    for (Object* object : live)
        DeleteObject(object);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size > (1u << 24))
        return 0;

    // Whole blocks of the memory-file block size; the file uses only size bytes.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size / kMemoryFileCacheBlockSize + 1) * kMemoryFileCacheBlockSize);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < bytes.size(); at += kMemoryFileCacheBlockSize)
        blocks.push_back(bytes.data() + at);

    PersistentManager& pm = *GetPersistentManager();
    const int liveBefore = GetObjectTable().GetLiveCount();
    if (pm.LoadFileFromMemory(kFuzzPath, blocks.data(), 0, static_cast<int32_t>(size)))
    {
        std::vector<int32_t> localIDs;
        pm.Lock();
        if (SerializedFile* file = pm.FindSerializedFile(kFuzzPath))
            file->GetAllLocalIDs(localIDs);
        pm.Unlock();
        for (int32_t localID : localIDs)
        {
            int32_t instanceID = pm.InstanceIDForPathAndLocalID(kFuzzPath, localID);
            if (!IsFuzzObject(pm, instanceID))
                continue;
            Object* object = ResolveInstanceID(instanceID);
            if (object == nullptr)
                continue;
            int32_t reference = static_cast<FuzzObject*>(object)->m_Reference;
            if (IsFuzzObject(pm, reference))
                ResolveInstanceID(reference);
        }
        pm.UnloadSerializedFile(kFuzzPath);
    }
    DeleteLoadedObjects(pm, liveBefore);
    pm.ForgetFileInstanceIDs(kFuzzPath);
    return 0;
}
